// Random words for the code constructions.
//
// A uniform word of length l over q symbols is read off a uniform number r in
// [q^l, 2 q^l): r has l + 1 digits in base q with a leading 1, so its l low
// digits are uniform. When q^l does not fit in 62 bits the digits are drawn
// one by one instead, which gives the same distribution. Non-members are
// searched by such draws, remembering the words tried so that a search over
// a small, fully accepted length stops once every word was seen.
// Tested by tests/library/codes_construct_test.cpp.
#include "codes/codes_construct_words.h"

#include <unordered_set>

#include "common/errors.h"
#include "common/interrupt.h"
#include "common/random.h"
#include "common/symbols.h"

namespace orvex {
namespace {

// Numbers below this bound leave room for 2 * total - 1 in an int64.
constexpr std::uint64_t kExactTotalBound = std::uint64_t{1} << 62;

void checkWordLength(std::size_t length) {
  if (length > kMaxCodeWordLength) {
    throw CodesError("The word length must not exceed " + std::to_string(kMaxCodeWordLength));
  }
}

// q^l, or none when it reaches kExactTotalBound.
std::optional<std::uint64_t> wordCount(std::uint64_t q, std::size_t l) {
  std::uint64_t total = 1;
  for (std::size_t i = 0; i < l; ++i) {
    if (q != 0 && total >= kExactTotalBound / q) return std::nullopt;
    total *= q;
  }
  return total;
}

// One uniform word of length l over q >= 2 symbols: its digits and, when
// q^l is known, its number among the words of the length (r - q^l).
struct DigitDraw {
  std::vector<std::uint64_t> digits;
  std::uint64_t index = 0;
};

DigitDraw uniformDigits(std::uint64_t q, std::size_t l, std::optional<std::uint64_t> total) {
  DigitDraw draw;
  if (total) {
    const auto count = static_cast<std::int64_t>(*total);
    const auto r = static_cast<std::uint64_t>(uniformInt(count, 2 * count - 1));
    draw.index = r - *total;
    draw.digits = long2base(r, q);
    draw.digits.resize(l);  // drop the leading 1
    return draw;
  }
  draw.digits.resize(l);
  for (std::uint64_t& digit : draw.digits) {
    digit = static_cast<std::uint64_t>(uniformInt(0, static_cast<std::int64_t>(q) - 1));
  }
  return draw;
}

std::vector<std::string> symbolsOfDigits(const std::vector<std::uint64_t>& digits,
                                         const std::vector<std::string>& alphabet) {
  std::vector<std::string> word;
  word.reserve(digits.size());
  for (std::uint64_t d : digits) word.push_back(alphabet[d]);
  return word;
}

// Alphabets of fewer than two symbols have at most one word of each length.
NonMemberDraw enumerateSmallAlphabet(const std::vector<std::string>& alphabet, std::size_t l,
                                     const WordMembership& accepts) {
  if (alphabet.empty()) return {std::nullopt, 0};  // no word of positive length
  const std::vector<std::string> word(l, alphabet.front());
  if (accepts(word)) return {std::nullopt, 1};
  return {list2string(std::vector<std::uint64_t>(l, 0), alphabet), 1};
}

}  // namespace

std::vector<std::uint64_t> long2base(std::uint64_t number, std::uint64_t base) {
  if (base < 2) throw CodesError("The base of a digit expansion must be at least 2");
  std::vector<std::uint64_t> digits;
  for (; number != 0; number /= base) digits.push_back(number % base);
  return digits;
}

std::string list2string(const std::vector<std::uint64_t>& digits, const std::vector<std::string>& symbols) {
  std::string text;
  for (std::uint64_t d : digits) {
    if (d >= symbols.size()) throw CodesError("No symbol for the digit " + std::to_string(d));
    text += symbols[d];
  }
  return text;
}

std::string pickFrom(std::size_t S, std::size_t L) {
  checkWordLength(L);
  if (L > 0 && (S == 0 || S > kMaxDigitAlphabet)) {
    throw CodesError("The number of digits must be between 1 and " + std::to_string(kMaxDigitAlphabet));
  }
  reseedRandom();
  std::string word(L, '0');
  for (char& digit : word) digit = static_cast<char>('0' + uniformInt(0, static_cast<std::int64_t>(S) - 1));
  return word;
}

bool overlapFreeWordsExistP(std::size_t S, std::size_t L) {
  // The empty word and single symbols have no proper border.
  return L == 0 || S >= 2 || (S == 1 && L == 1);
}

bool acceptsWordP(const FA& automaton, const std::vector<std::string>& word) {
  for (const std::string& symbol : word) {
    if (automaton.Sigma.count(symbol) == 0) return false;
  }
  return automaton.evalWordP(word);
}

NonMemberDraw notUniversalStatW(const FA& automaton, std::size_t l, std::uint64_t maxIter) {
  checkWordLength(l);
  const std::vector<std::string> alphabet(automaton.Sigma.begin(), automaton.Sigma.end());
  return notUniversalStatW(
      alphabet, l, [&](const std::vector<std::string>& word) { return acceptsWordP(automaton, word); }, maxIter);
}

NonMemberDraw notUniversalStatW(const std::vector<std::string>& alphabet, std::size_t l,
                                const WordMembership& accepts, std::uint64_t maxIter) {
  checkWordLength(l);
  if (l == 0) {
    if (accepts({})) return {std::nullopt, 1};
    return {Epsilon, 1};
  }
  if (alphabet.size() < 2) return enumerateSmallAlphabet(alphabet, l, accepts);

  const std::uint64_t q = alphabet.size();
  const std::optional<std::uint64_t> total = wordCount(q, l);
  reseedRandom();
  // Numbers of the words tried; only kept when all words of the length can
  // be tried within maxIter draws, so it never exceeds maxIter entries.
  const bool exhaustible = total && *total <= maxIter;
  std::unordered_set<std::uint64_t> tried;
  for (std::uint64_t j = 1; j <= maxIter; ++j) {
    checkInterrupt();
    const DigitDraw draw = uniformDigits(q, l, total);
    if (!accepts(symbolsOfDigits(draw.digits, alphabet))) return {list2string(draw.digits, alphabet), j};
    if (exhaustible) {
      tried.insert(draw.index);
      if (tried.size() == *total) return {std::nullopt, *total};
    }
  }
  return {std::nullopt, maxIter};
}

}  // namespace orvex
