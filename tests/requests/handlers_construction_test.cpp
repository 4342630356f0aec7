// Construction requests through get_response, and the block-code helpers.
#include <gtest/gtest.h>

#include <sstream>

#include "handlers_test_support.h"
#include "requests/handlers.h"
#include "requests/quenta_shared_blocks.h"

namespace vandrel {
namespace {

using testing_support::errorOf;
using testing_support::resultOf;
using testing_support::windowRequest;

// Builds a question-3 request on top of windowRequest and overrides S, N and L. Each is taken as a
// Value, so a case can pass a string instead of an integer. The transducer defaults to empty, so a
// property-type-2 case without one gets "Please provide a property file."
RequestRecord construction(std::int64_t propertyType, Value s, Value n, Value l, const std::string& transducer = "") {
  RequestRecord request = windowRequest(3, propertyType, "", transducer);
  request.set("s_int", std::move(s));
  request.set("n_int", std::move(n));
  request.set("l_int", std::move(l));
  return request;
}

// std::getline drops each '\n', so a trailing newline adds no empty last line, and empty text
// gives an empty vector.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each case sets just the fields that make one check decide, and the cases run in the order the
// checks fire. The last two show the symbol cap: with N = 101 and L = 10000, N·L = 1,010,000 is
// over 1,000,000.
TEST(ConstructionRequests, RefusalsInTheirOrder) {
  // The transducer is over {0, 1}, so S = 2 matches its alphabet and S = 3 exceeds it.
  const std::string overZeroOne = "@Transducer 0 * 0\n0 0 1 0\n0 1 0 0\n";
  const std::string generalForm = "@Transducer 0 * 0\n0 01 10 0\n";  // labels of two symbols
  const std::vector<std::pair<RequestRecord, std::string>> cases = {
      {construction(1, std::int64_t{0}, std::int64_t{5}, std::int64_t{3}),
       "Please enter three positive integers S, N, L."},
      {construction(1, std::string(""), std::int64_t{5}, std::int64_t{3}),
       "Please enter three positive integers S, N, L."},
      {construction(2, std::int64_t{1}, std::int64_t{5}, std::int64_t{3}), "S must be less than 10 and greater than 1"},
      {construction(2, std::int64_t{11}, std::int64_t{5}, std::int64_t{3}), "S must be less than 10 and greater than 1"},
      {construction(2, std::int64_t{2}, std::int64_t{5}, std::int64_t{3}), "Please provide a property file."},
      {construction(4, std::int64_t{2}, std::int64_t{5}, std::int64_t{3}, overZeroOne),
       "This feature has not yet been implemented."},
      {construction(2, std::int64_t{3}, std::int64_t{5}, std::int64_t{3}, overZeroOne),
       "The construction alphabet is larger than the transducer's alphabet."},
      {construction(3, std::int64_t{2}, std::int64_t{5}, std::int64_t{3}, "@Transducer 0 * 0\n0 a b 0\n0 b a 0\n"),
       "The transducer's alphabet does not match the construction alphabet."},
      {construction(3, std::int64_t{2}, std::int64_t{5}, std::int64_t{3}, generalForm), PROPERTY_INCORRECT_FORMAT},
      {construction(2, std::int64_t{2}, std::int64_t{5}, std::int64_t{3}, generalForm), PROPERTY_INCORRECT_FORMAT},
      {construction(3, std::int64_t{2}, std::int64_t{5}, std::int64_t{3}, "1*0*"),
       "Failed to parse transducer. Did you input a trajectory?"},
      {construction(1, std::int64_t{2}, std::int64_t{1000000000000}, std::int64_t{1000}),
       "Please ask for at most 1000000 symbols in all (N words of length L)."},
      {construction(2, std::int64_t{10}, std::int64_t{101}, std::int64_t{10000}),
       "Please ask for at most 1000000 symbols in all (N words of length L)."},
  };
  // errorOf yields "" when the record has no error_message, so a case that wrongly succeeds fails
  // here with an empty actual value.
  for (const auto& [request, message] : cases) EXPECT_EQ(errorOf(get_response(request)), message);
}

TEST(ConstructionRequests, BlockCodes) {
  // With S = 2, N = 5 and L = 3, the handler returns five binary words of length 3, in
  // lexicographic order.
  EXPECT_EQ(linesOf(resultOf(get_response(construction(1, std::int64_t{2}, std::int64_t{5}, std::int64_t{3})))),
            (std::vector<std::string>{"000", "001", "010", "100", "110"}));
  // More words asked than exist: all S^L of them, however large N is.
  for (std::int64_t n : {std::int64_t{10}, std::int64_t{1000000000000}}) {
    // With L = 2 only 2^2 = 4 words exist. N = 10^12 must not trip the symbol cap here, so the cap
    // counts only the words that can exist.
    EXPECT_EQ(linesOf(resultOf(get_response(construction(1, std::int64_t{2}, n, std::int64_t{2})))).size(), 4u);
  }
  // With S = 10 the symbols are the digits 0 to 9, and N = 3 keeps the first three words of length
  // 1.
  EXPECT_EQ(linesOf(resultOf(get_response(construction(1, std::int64_t{10}, std::int64_t{3}, std::int64_t{1})))),
            (std::vector<std::string>{"0", "1", "2"}));
  const BlockCode code = make_block_code(5, 3, 2);
  // make_block_code takes 5, 3, 2 and lists the numbers 0 to 4 in base 2, lowest digit first,
  // padded to length 3. For example, 3 becomes "110", not the sorted order of the handler above.
  EXPECT_EQ(code.words, (std::vector<std::string>{"000", "100", "010", "110", "001"}));
  for (const std::string& word : code.words) EXPECT_TRUE(code.automaton->evalWordP(word)) << word;
  // "011" is 6 written lowest digit first, one past the five words, so the automaton must reject
  // it.
  EXPECT_FALSE(code.automaton->evalWordP("011"));
  // Zero has no digits, so padding alone must supply the zeros of "000".
  EXPECT_TRUE(long_to_base(0, 2).empty());
  EXPECT_EQ(long_to_base(6, 2), (std::vector<std::int64_t>{0, 1, 1}));
}

// The trajectory "0*1*" has digits as its alphabet, so S = 3 fits. The construction may return
// fewer than N words, but every word must have length L and use only the digits 0 to 2.
TEST(ConstructionRequests, TrajectoryConstructionGivesAPrefixFreeListOverTheDigits) {
  const ResultRecord record = get_response(construction(2, std::int64_t{3}, std::int64_t{6}, std::int64_t{3}, "0*1*"));
  const std::vector<std::string> words = linesOf(resultOf(record));
  // On a refusal, the error message is printed so the failed case can be seen.
  ASSERT_FALSE(words.empty()) << errorOf(record);
  EXPECT_LE(words.size(), 6u);
  for (const std::string& word : words) {
    EXPECT_EQ(word.size(), 3u);
    EXPECT_EQ(word.find_first_not_of("012"), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace vandrel
