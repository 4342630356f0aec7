// The growing code trie and the per-candidate image checks of the code
// constructions, against the image automaton the constructions used to
// rebuild for every word (unaddableWords): the same answer for every
// candidate of fixed-seed streams, on random transducers with Epsilon labels
// and on the transducers of the code properties.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "codes/codes.h"
#include "codes/codes_construct.h"
#include "common/budget.h"
#include "common/symbols.h"
#include "decide/code_trie.h"
#include "decide/growing_image.h"
#include "fl/fl.h"
#include "library/transducers_test_support.h"

namespace orvex {
namespace {

using testing_support::nfaOf;
using testing_support::oneSubstitution;
using testing_support::randomSFT;
using testing_support::sftOf;

std::vector<std::string> symbols(const std::string& text) { return symbolsOf(text); }

std::vector<std::uint32_t> ids(std::initializer_list<std::uint32_t> list) { return list; }

TEST(CodeTrie, GrowsWordByWord) {
  decide::CodeTrie trie;
  EXPECT_FALSE(trie.commonLength());
  const auto [last, added] = trie.add(ids({1, 2, 3}));
  EXPECT_TRUE(added);
  EXPECT_EQ(trie.depth(last), 3u);
  EXPECT_FALSE(trie.add(ids({1, 2, 3})).second);
  trie.add(ids({1, 3, 3}));
  EXPECT_EQ(trie.size(), 6u);  // the root, 1, then 2 3 and 3 3
  EXPECT_EQ(trie.wordCount(), 2u);
  EXPECT_EQ(trie.commonLength(), 3u);
  EXPECT_TRUE(trie.containsP(ids({1, 3, 3})));
  EXPECT_FALSE(trie.containsP(ids({1, 3})));  // a prefix only
  EXPECT_FALSE(trie.containsP(ids({2})));
  trie.add(ids({1, 3}));  // a word ending inside another
  EXPECT_TRUE(trie.containsP(ids({1, 3})));
  EXPECT_FALSE(trie.commonLength());
  EXPECT_EQ(trie.size(), 6u);
}

// Random words over the alphabet, of length L mostly and of neighbouring
// lengths now and then (those go without the length table).
class Candidates {
 public:
  Candidates(unsigned seed, std::vector<std::string> alphabet, std::size_t L)
      : random_(seed), alphabet_(std::move(alphabet)), L_(L) {}
  std::vector<std::string> next() {
    std::size_t length = L_;
    if (random_() % 8 == 0) length = L_ + 1 - random_() % 3;  // L - 1 .. L + 1
    std::vector<std::string> word;
    for (std::size_t k = 0; k < length; ++k) word.push_back(alphabet_[random_() % alphabet_.size()]);
    return word;
  }

 private:
  std::mt19937 random_;
  std::vector<std::string> alphabet_;
  std::size_t L_;
};

std::string textOf(const std::vector<std::string>& word) {
  std::string text;
  for (const std::string& s : word) text += s;
  return text;
}

// Grows a code from the candidate stream the way the constructions do (a
// candidate joins when it is neither in the code nor in its image) with the
// growing image and with the image automaton rebuilt from the whole code,
// and expects the same answer for every candidate. `fixed` is a language the
// code starts with. With `written`, the output alphabet of the rebuilt image
// is compared too (without `fixed`). Returns the words added.
std::vector<std::string> expectSameAsRebuilt(const SFT& relation, Candidates& candidates, std::size_t L,
                                             std::size_t count, const std::shared_ptr<NFA>& fixed = nullptr,
                                             bool written = false) {
  decide::GrowingImage image(relation, L, fixed.get(), written);
  std::vector<std::string> words;
  for (std::size_t k = 0; k < count; ++k) {
    const std::vector<std::string> w = candidates.next();
    SCOPED_TRACE("candidate " + textOf(w) + " after " + std::to_string(words.size()) + " words");
    std::shared_ptr<NFA> code = FL(words).toNFA();
    if (fixed) code = fixed->disj(code);
    const bool inCode = acceptsWordP(*code, w);
    const bool inImage = acceptsWordP(*unaddableWords(relation, code), w);
    EXPECT_EQ(image.codeHoldsP(w), inCode);
    EXPECT_EQ(image.imageHoldsP(w), inImage);
    if (inCode || inImage) continue;
    image.add(w);
    words.push_back(w.empty() ? Epsilon : textOf(w));
    if (written) {
      EXPECT_EQ(image.writtenSymbols(), relation.runOnNFA(FL(words).toNFA())->Sigma);
    }
  }
  return words;
}

TEST(GrowingImage, RandomTransducersAnswerAsTheRebuiltImage) {
  // Random transducers over {a, b} writing {a, b, c}, with Epsilon inputs
  // and outputs (silent cycles included), in both directions as the
  // constructions use them, and with the identity added as constructCode
  // does without ipt.
  std::mt19937 random(7);
  std::size_t grown = 0;
  for (unsigned round = 0; round < 24; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const auto t = randomSFT(random, 3 + round % 3, 7 + round % 5, true);
    const auto detect = symmAndRefl(*t, round % 2 == 0);
    const std::size_t L = 2 + round % 3;
    Candidates candidates(round, {"a", "b", "c"}, L);
    grown += expectSameAsRebuilt(*detect, candidates, L, 40, nullptr, true).size();
  }
  EXPECT_GT(grown, 100u);  // the streams do build codes, not only refusals
}

TEST(GrowingImage, CodesStartingFromALanguage) {
  // addToCode starts from any automaton: here (ab)* b, infinite and cyclic,
  // and a finite one with an Epsilon transition.
  const auto cyclic = nfaOf(3, {{0, "a", 1}, {1, "b", 0}, {0, "b", 2}}, {0}, {2});
  const auto finite = nfaOf(3, {{0, "a", 1}, {1, Epsilon, 2}, {0, "b", 2}, {2, "b", 2}}, {0}, {2});
  std::mt19937 random(11);
  for (unsigned round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const auto t = randomSFT(random, 3, 8, true);
    const auto detect = symmAndRefl(*t, true);
    Candidates candidates(100 + round, {"a", "b"}, 3);
    expectSameAsRebuilt(*detect, candidates, 3, 30, round % 2 == 0 ? cyclic : finite);
  }
}

// x ab y to x ba y for a != b.
std::shared_ptr<SFT> oneTransposition(const SymbolSet& alphabet) {
  auto t = std::make_shared<SFT>();
  const std::size_t before = t->addState();
  const std::size_t after = t->addState();
  t->addInitial(before);
  t->addFinal(after);
  for (const std::string& a : alphabet) {
    t->addTransition(before, a, a, before);
    t->addTransition(after, a, a, after);
    for (const std::string& b : alphabet) {
      if (a == b) continue;
      const std::size_t swapped = t->addState();
      t->addTransition(before, a, b, swapped);
      t->addTransition(swapped, b, a, after);
    }
  }
  return t;
}

struct PropertyTransducer {
  const char* name;
  std::shared_ptr<SFT> transducer;
};

std::vector<PropertyTransducer> propertyTransducers(const SymbolSet& digits) {
  return {{"prefix", prefixTransducer(digits)},
          {"suffix", suffixTransducer(digits)},
          {"infix", infixTransducer(digits)},
          {"outfix", outfixTransducer(digits)},
          {"hypercode", hypercodeTransducer(digits)},
          {"trajectory 1*0*", buildTrajPropS("1*0*", digits)->standardAut()},
          {"trajectory 0*1*0*", buildTrajPropS("0*1*0*", digits)->standardAut()},
          {"one substitution", oneSubstitution(digits)},
          {"one transposition", oneTransposition(digits)}};
}

TEST(GrowingImage, PropertyTransducersAnswerAsTheRebuiltImage) {
  const SymbolSet digits{"0", "1", "2"};
  for (const PropertyTransducer& p : propertyTransducers(digits)) {
    SCOPED_TRACE(p.name);
    const auto detect = symmAndRefl(*p.transducer, true);
    Candidates candidates(3, {"0", "1", "2"}, 4);
    expectSameAsRebuilt(*detect, candidates, 4, 60);
  }
}

TEST(GrowingImage, RefusesWordsRelatedToAnEarlierWordOnly) {
  // Each candidate is a code on its own; with the earlier word it is not.
  const SymbolSet binary{"0", "1"};
  struct Case {
    const char* name;
    std::shared_ptr<SFT> transducer;
    std::vector<std::string> code;
    std::string candidate;
    bool related;
  };
  const std::vector<Case> cases{
      {"prefix: an extension", prefixTransducer(binary), {"0110"}, "01101", true},
      {"prefix: a proper prefix", prefixTransducer(binary), {"0110"}, "011", true},
      {"prefix: neither", prefixTransducer(binary), {"0110"}, "0111", false},
      {"1*0*: a proper suffix", buildTrajPropS("1*0*", binary)->standardAut(), {"0110", "1111"}, "110", true},
      {"1*0*: one letter before", buildTrajPropS("1*0*", binary)->standardAut(), {"0110", "1111"}, "10110", true},
      {"1*0*: same length", buildTrajPropS("1*0*", binary)->standardAut(), {"0110", "1111"}, "1110", false},
      {"substitution: last position", oneSubstitution(binary), {"0110", "1001"}, "1000", true},
      {"substitution: two away", oneSubstitution(binary), {"0110", "1001"}, "0000", false},
      {"transposition", oneTransposition(binary), {"0110"}, "0101", true},
      {"transposition of equal symbols", oneTransposition(binary), {"0110"}, "1001", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto detect = symmAndRefl(*c.transducer, true);
    decide::GrowingImage image(*detect, 4);
    EXPECT_FALSE(image.imageHoldsP(symbols(c.candidate)));
    for (const std::string& w : c.code) image.add(symbols(w));
    EXPECT_EQ(image.imageHoldsP(symbols(c.candidate)), c.related);
    EXPECT_FALSE(image.codeHoldsP(symbols(c.candidate)));
  }
}

TEST(GrowingImage, GrowsWithinTheMemoryBudget) {
  // 2000 words of 32 symbols need some 64000 trie nodes: past a 256 KiB
  // budget, and everything charged comes back when the image dies.
  const auto detect = symmAndRefl(*oneSubstitution({"0", "1"}), true);
  Candidates candidates(5, {"0", "1"}, 32);
  auto budget = std::make_shared<MemoryBudget>(256 * 1024);
  {
    MemoryBudgetScope scope(budget);
    EXPECT_THROW(
        {
          decide::GrowingImage image(*detect, 32);
          for (int k = 0; k < 2000; ++k) image.add(candidates.next());
        },
        MemoryBudgetExceeded);
  }
  EXPECT_EQ(budget->used(), 0u);
}

}  // namespace
}  // namespace orvex
