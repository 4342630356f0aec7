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
  ASSERT_EQ(no.witnesses().size(), 1u);
  EXPECT_EQ("Witness: The word '" + no.witnesses()[0].word + "' can be added to the language", proofOf(no));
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

const std::string kNothingToDraw =
    "The maximal word length to sample leaves no word of positive probability to draw; choose a smaller error "
    "bound or a faster decreasing distribution";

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
      // Parameters under which the test would draw no word at all.
      {0.01, 1.001, std::int64_t{1}, kNothingToDraw},
      {0.5, 1.2, std::int64_t{3}, kNothingToDraw},
      {0.5, 3.0, std::int64_t{0}, kNothingToDraw},
      {0.01, 1.01, std::int64_t{1},
       "The maximal word length to sample exceeds 10000000; choose a larger error bound or a faster decreasing "
       "distribution"},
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

// The word a "No" answer offers, read back from its proof.
std::string offeredWord(const ResultRecord& record) {
  const std::string proof = proofOf(record);
  const std::string prefix = "Witness: The word '";
  if (proof.rfind(prefix, 0) != 0) return {};
  return proof.substr(prefix.size(), proof.find('\'', prefix.size()) - prefix.size());
}

TEST(ApproximateMaximality, AnswersWithTheWindowDefaults) {
  EXPECT_EQ(resultOf(get_response(windowRequest(4, 1, "0+10+11", "", 1))),
            "Yes, the language is approximately maximal with respect to the property.");
  // {00} misses most words: the randomized test finds one to add with
  // overwhelming probability; whatever it reports must really be addable.
  const ResultRecord no = get_response(windowRequest(4, 1, "00", "", 1));
  if (resultOf(no).rfind("No,", 0) == 0) {
    EXPECT_EQ(resultOf(no), "No, the language is not maximal with respect to the property.");
    const std::string word = offeredWord(no);
    ASSERT_FALSE(word.empty()) << proofOf(no);
    EXPECT_EQ(word.rfind("00", 0), std::string::npos) << "a word starting with 00 cannot join {00}";
    EXPECT_NE(word, "0");
  }
}

TEST(ApproximateMaximality, NoSymbolToDrawTestsTheEmptyWord) {
  // An automaton without transitions: the exact and the randomized test agree.
  const struct {
    const char* automaton;
    const char* result;
  } cases[] = {{"@NFA 1\nfoo", "No, the language is not maximal with respect to the property."},
               {"@NFA 0 * 0", "Yes, the language is approximately maximal with respect to the property."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.automaton);
    const ResultRecord record = get_response(windowRequest(4, 1, c.automaton, "", 1));
    EXPECT_EQ(resultOf(record), c.result);
    if (resultOf(record).rfind("No,", 0) == 0) {
      EXPECT_EQ(proofOf(record), "Witness: The word '@epsilon' can be added to the language");
      EXPECT_EQ(proofOf(get_response(windowRequest(2, 1, c.automaton, "", 1))), proofOf(record));
    }
  }
}

TEST(MaximalityRequests, InputAlteringTransducerRelatingAWordToItselfIsRefused) {
  // Copies b*, or deletes one a: {ab} has the property, and the first word
  // outside what it covers is the empty word, which the transducer relates
  // to itself, so it cannot join.
  const std::string copiesB = "@Transducer 0 1 * 0\n0 a @epsilon 1\n0 b b 0";
  EXPECT_EQ(errorOf(get_response(windowRequest(2, 2, "ab", copiesB))),
            "This is an input-preserving property, not an input-altering property.");
  // The randomized test never offers such a word either.
  for (int round = 0; round < 5; ++round) {
    const ResultRecord record = get_response(windowRequest(4, 2, "ab", copiesB));
    if (!errorOf(record).empty()) continue;
    const std::string word = offeredWord(record);
    EXPECT_NE(word.find('a'), std::string::npos) << word << " is related to itself";
  }
  // A trajectory never relates a word to itself: its offered word stands.
  EXPECT_EQ(resultOf(get_response(windowRequest(2, 2, "ab", "1*0*"))),
            "NO, the language is not maximal with respect to the property.");
}

const std::string kOneSubstitution = "@Transducer 0 1 * 0\n0 0 0 0\n0 1 1 0\n0 0 1 1\n0 1 0 1\n1 0 0 1\n1 1 1 1\n";
// Identity, or delete the first symbol.
const std::string kDeleteFirst =
    "@Transducer S C * S\nS 0 0 C\nS 1 1 C\nS 0 @epsilon C\nS 1 @epsilon C\nC 0 0 C\nC 1 1 C\n";

TEST(ApproximateMaximality, ErrorCorrectionOffersOnlyWordsThatCanBeAdded) {
  // {1, 00} under one substitution: 11 shares the output 01 with 00, and t =
  // 10 with displacement 2 draws only words of length 2, all of them clashing.
  RequestRecord covered = windowRequest(4, 4, "1+00", kOneSubstitution);
  covered.set("dirichletT", 10.0);
  covered.set("displacement", std::int64_t{2});
  for (int run = 0; run < 3; ++run) {
    EXPECT_EQ(resultOf(get_response(covered)),
              "Yes, the language is approximately maximal with respect to the property.");
  }
  // Whatever word is offered, the language with it still satisfies the property.
  for (const std::string& channel : {kOneSubstitution, kDeleteFirst}) {
    for (const std::string language : {"0+101", "000+111"}) {
      SCOPED_TRACE(language);
      const ResultRecord record = get_response(windowRequest(4, 4, language, channel));
      if (resultOf(record).rfind("Yes,", 0) == 0) continue;
      ASSERT_EQ(resultOf(record), "No, the language is not maximal with respect to the property.")
          << errorOf(record);
      const std::string word = offeredWord(record);
      ASSERT_FALSE(word.empty()) << proofOf(record);
      EXPECT_EQ(resultOf(get_response(windowRequest(1, 4, language + "+" + word, channel))),
                "YES, the language satisfies the property")
          << word;
    }
  }
}

TEST(ApproximateMaximality, SpentMemoryBudgetIsRefusedAndTheNextRequestAnswers) {
  RequestRecord request = windowRequest(4, 1, "0+10+11", "", 1);
  for (Value limit : {Value{std::monostate{}}, Value{30.0}}) {
    request.set("time_limit", limit);
    EXPECT_EQ(errorOf(get_response(request, 64)), "There is not enough memory to answer this request.");
    EXPECT_EQ(resultOf(get_response(request)),
              "Yes, the language is approximately maximal with respect to the property.");
  }
}

}  // namespace
}  // namespace vandrel
