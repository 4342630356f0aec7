// Maximality and approximate maximality requests through get_response.
#include <gtest/gtest.h>

#include "handlers_test_support.h"
#include "requests/handlers.h"

namespace vandrel {
namespace {

using testing_support::errorOf;
using testing_support::proofOf;
using testing_support::resultOf;
using testing_support::windowRequest;

TEST(MaximalityRequests, ExactAnswers) {
  EXPECT_EQ(resultOf(get_response(windowRequest(2, 1, "0+10+11", "", 1))),
            "YES, the language is maximal with respect to the property.");
  const ResultRecord no = get_response(windowRequest(2, 1, "0+10", "", 1));
  EXPECT_EQ(resultOf(no), "NO, the language is not maximal with respect to the property.");
  EXPECT_EQ(proofOf(no).rfind("Witness: The word '11", 0), 0u) << proofOf(no);
  EXPECT_EQ(errorOf(get_response(windowRequest(2, 1, "0+01", "", 1))),
            "ERROR: The language does not satisfy the property.");
}

TEST(MaximalityRequests, UniquelyDecodableCode) {
  EXPECT_EQ(resultOf(get_response(windowRequest(2, 1, "0+1", "", 6))), "YES, the language is a maximal code");
  const ResultRecord no = get_response(windowRequest(2, 1, "0+10", "", 6));
  EXPECT_EQ(resultOf(no), "NO, the language is not a maximal code");
  EXPECT_EQ(proofOf(no), "");
  EXPECT_EQ(errorOf(get_response(windowRequest(2, 1, "0+01+10", "", 6))),
            "ERROR: The language does not satisfy the code property.");
  EXPECT_EQ(errorOf(get_response(windowRequest(4, 1, "0+1", "", 6))),
            "Approximate Maximality is not available for the UD Code Property.");
}

TEST(ApproximateMaximality, ParameterChecksInOrder) {
  struct Case {
    Value epsilon, t, displacement;
    std::string message;
  };
  const std::vector<Case> cases = {
      {std::string(""), 2.001, std::int64_t{1}, "Invalid Approximation Parameters"},
      {1.0, 0.5, std::int64_t{-1}, "Epsilon must be between 0 and 1."},
      {0.01, 1.0, std::int64_t{-1}, "T must be greater than 1."},
      {0.01, 2.001, std::int64_t{-1}, "Displacement must be non-negative."},
  };
  for (const Case& c : cases) {
    RequestRecord request = windowRequest(4, 1, "0+10+11", "", 1);
    request.set("epsilon", c.epsilon);
    request.set("dirichletT", c.t);
    request.set("displacement", c.displacement);
    EXPECT_EQ(errorOf(get_response(request)), c.message);
  }
  RequestRecord violating = windowRequest(4, 1, "0+01", "", 1);
  violating.set("epsilon", 1.0);
  EXPECT_EQ(errorOf(get_response(violating)), "ERROR: The language does not satisfy the property.");
}

TEST(ApproximateMaximality, AnswersWithTheWindowDefaults) {
  EXPECT_EQ(resultOf(get_response(windowRequest(4, 1, "0+10+11", "", 1))),
            "Yes, the language is approximately maximal with respect to the property.");
  // {00} misses most words: the randomized test finds one to add with
  // overwhelming probability; whatever it reports must really be addable.
  const ResultRecord no = get_response(windowRequest(4, 1, "00", "", 1));
  if (resultOf(no).rfind("No,", 0) == 0) {
    EXPECT_EQ(resultOf(no), "No, the language is not maximal with respect to the property.");
    const std::string proof = proofOf(no);
    const std::string prefix = "Witness: The word '";
    ASSERT_EQ(proof.rfind(prefix, 0), 0u);
    const std::string word = proof.substr(prefix.size(), proof.find('\'', prefix.size()) - prefix.size());
    EXPECT_EQ(word.rfind("00", 0), std::string::npos) << "a word starting with 00 cannot join {00}";
    EXPECT_NE(word, "0");
  }
}

}  // namespace
}  // namespace vandrel
