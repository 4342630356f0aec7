// Shared vocabulary: words, word utilities, error texts, state names, the
// interruption facility and the work counter.
#include <gtest/gtest.h>

#include <thread>

#include "common/budget.h"
#include "common/errors.h"
#include "common/interrupt.h"
#include "common/state_name.h"
#include "common/symbols.h"
#include "common/word.h"
#include "common/word_utils.h"

namespace orvex {
namespace {

// Two empty words exist: the Epsilon-flagged one prints "@epsilon" and the symbol-less one prints
// ''. Equality ignores the flag, and the default Word is the flagged form.
TEST(Word, EmptyFormsPrintDifferentlyButAreEqual) {
  const Word flagged(Epsilon);
  const Word unflagged(std::vector<std::string>{});
  EXPECT_EQ(flagged.str(), "@epsilon");
  EXPECT_TRUE(flagged.epsilonP());
  EXPECT_EQ(unflagged.str(), "''");
  EXPECT_FALSE(unflagged.epsilonP());
  EXPECT_EQ(flagged, unflagged);
  EXPECT_EQ(Word(), flagged);
  EXPECT_EQ(Word("abc").str(), "'abc'");
  EXPECT_EQ(Word("abc").debugStr(), "Word:'abc'");
}

// Appending "" keeps the flagged empty word, while "ab" becomes a single two-character symbol.
// That clears `simple` and the flag, and size counts symbols, not characters.
TEST(Word, AppendHandlesEmptyAndLongSymbols) {
  Word w;
  w.append("");
  EXPECT_TRUE(w.epsilonP());
  EXPECT_TRUE(w.simple);
  EXPECT_EQ(w.size(), 0u);
  w.append("ab");
  EXPECT_FALSE(w.simple);
  EXPECT_FALSE(w.epsilonP());
  EXPECT_EQ(w.size(), 1u);
  EXPECT_EQ(w.Sigma, (std::set<std::string>{"ab"}));
  EXPECT_EQ(w.str(), "'ab'");
}

TEST(Word, OrderAndConcatenation) {
  // "ab" < "b" and "b" > "abc" show that the order is lexicographic by symbols, with no length
  // comparison first, and a prefix sorts before its extension.
  EXPECT_LT(Word("ab"), Word("abc"));
  EXPECT_LT(Word("ab"), Word("b"));
  EXPECT_GT(Word("b"), Word("abc"));
  EXPECT_LE(Word("ab"), Word("ab"));
  EXPECT_FALSE(Word("ab") < Word("ab"));
  const Word left("ab");
  const Word joined = left + Word("c");
  EXPECT_EQ(joined, Word("abc"));
  EXPECT_EQ(left, Word("ab")) << "concatenation must not change its left operand";
  // Joining two empty words gives the flagged form back.
  EXPECT_EQ((Word() + Word()).str(), "@epsilon");
}

// Each multi-byte UTF-8 character becomes one symbol. A byte that starts no valid sequence stands
// alone, and a truncated two-byte sequence splits into two one-byte symbols rather than being
// dropped.
TEST(Symbols, SplitsUtf8CharactersAndKeepsBadBytes) {
  EXPECT_EQ(symbolsOf("aé€"), (std::vector<std::string>{"a", "é", "€"}));
  EXPECT_EQ(symbolsOf(std::string("\xff" "a", 2)), (std::vector<std::string>{"\xff", "a"}));
  EXPECT_EQ(symbolsOf(std::string("\xe2\x82", 2)).size(), 2u);
}

TEST(WordUtils, SConcatTreatsEpsilonAsNeutral) {
  // The Epsilon text is neutral, so Epsilon comes back only when both operands are Epsilon.
  EXPECT_EQ(sConcat(Epsilon, Epsilon), Epsilon);
  EXPECT_EQ(sConcat("ab", Epsilon), "ab");
  EXPECT_EQ(sConcat(Epsilon, "ab"), "ab");
  EXPECT_EQ(sConcat("ab", "c"), "abc");
}

TEST(WordUtils, OverlapFree) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", true}, {"a", true}, {"aba", false}, {"aab", true}, {"abab", false}, {"aabb", true}, {"aa", false}};
  for (const auto& [word, expected] : cases) EXPECT_EQ(overlapFreeP(word), expected) << word;
}

TEST(WordUtils, SuffixesUniqueAndBases) {
  // Only proper non-empty suffixes are returned, longest first, and unique keeps first occurrences
  // in their order.
  EXPECT_EQ(suffixes("abc"), (std::vector<std::string>{"bc", "c"}));
  EXPECT_TRUE(suffixes("a").empty());
  EXPECT_TRUE(suffixes("").empty());
  EXPECT_EQ(unique(std::vector<int>{3, 1, 3, 2, 1}), (std::vector<int>{3, 1, 2}));
  // Digits come most significant first, so 6 in base 2 is 1 1 0, and fromBase gives back 4 + 2 + 0
  // = 6. padList only adds zeros on the left and never truncates.
  EXPECT_EQ(inBase(0, 2), (std::vector<std::int64_t>{0}));
  EXPECT_EQ(inBase(6, 2), (std::vector<std::int64_t>{1, 1, 0}));
  EXPECT_EQ(padList({1, 0}, 4), (std::vector<std::int64_t>{0, 0, 1, 0}));
  EXPECT_EQ(padList({1, 0, 1}, 2), (std::vector<std::int64_t>{1, 0, 1}));
  EXPECT_EQ(fromBase({1, 1, 0}, 2), 6u);
  EXPECT_EQ(fromBase(inBase(12345, 7), 7), 12345u);
}

TEST(Errors, TextsAndCarriedValues) {
  // what() and msg differ: PropertyNotSatisfied always reports its fixed text, while msg keeps the
  // constructor argument. All texts are compared verbatim, spacing included.
  EXPECT_STREQ(PropertyNotSatisfied("Property is not satisfied").what(), "Property not satisfied");
  EXPECT_STREQ(PropertyNotSatisfied().what(), "Property not satisfied");
  EXPECT_EQ(PropertyNotSatisfied("Property is not satisfied").msg, "Property is not satisfied");
  EXPECT_STREQ(regexpInvalidMethod().what(), "Method not Immplemented for regexpInvalidMethod");
  EXPECT_EQ(regexpInvalidMethod().msg, "");
  EXPECT_STREQ(DuplicateName(3).what(), "State  number 3 repeated");
  EXPECT_STREQ(DFAstateUnknown(StateName("q")).what(), "State  q unknown");
  EXPECT_STREQ(DFAstateUnknown(StateName(7)).what(), "State  7 unknown");
  EXPECT_STREQ(DFAnotNFA("extra transition from (3, a)").what(), "Not a DFA extra transition from (3, a)");
  EXPECT_STREQ(DFAsymbolUnknown("b").what(), "Symbol b is unknown");
  EXPECT_STREQ(DFAnoInitial().what(), "No initial state defined");
  EXPECT_STREQ(notAcyclic().what(), "Automaton is not acyclic ");
  EXPECT_STREQ(NFAerror("Automata cannot have epsilon-transitions").what(),
               "Automata cannot have epsilon-transitions");
  EXPECT_STREQ(OrvexGeneralError("Incompatible objects").what(), "Orvex: Incompatible objects");
  EXPECT_STREQ(CodingTheoryError("new property must have a name").what(),
               "Orvex: coding theory error. Message: new property must have a name");
  EXPECT_STREQ(TRError().what(), "Transducer Error");
  EXPECT_STREQ(DFAepsilonRedefinition().what(), "");
}

TEST(Errors, KindsSitInTheirTree) {
  // Each throw must be caught as the base class named beside it, so these checks pin down the
  // exception hierarchy.
  EXPECT_THROW(throw PropertyNotSatisfied(), CodesError);
  EXPECT_THROW(throw PropertyNotSatisfied(), OrvexGeneralError);
  EXPECT_THROW(throw DuplicateName(0), DFAerror);
  EXPECT_THROW(throw DFAstopped(), fnhException);
  EXPECT_THROW(throw NFAEmpty(), NFAerror);
  EXPECT_THROW(throw TRError(), FAException);
  EXPECT_THROW(throw SSMissAlphabet(), OrvexError);
  EXPECT_THROW(throw CodingTheoryError("x"), std::exception);
}

TEST(StateName, KindsNeverEqualEachOther) {
  // Names of different kinds stay unequal even when their texts match, such as the string "1"
  // against the number 1.
  EXPECT_NE(StateName("1"), StateName(1));
  EXPECT_NE(StateName::boolean(true), StateName(1));
  EXPECT_NE(StateName(), StateName(""));
  EXPECT_EQ(StateName::pair(0, "a"), StateName::pair(0, "a"));
  EXPECT_EQ(StateName::pair(0, "a").hash(), StateName::pair(0, "a").hash());
  EXPECT_NE(StateName::pair(0, "a"), StateName::pair("0", "a"));
  // Index sets drop order and duplicates, but they still differ from a tuple with the same
  // members.
  EXPECT_EQ(StateName::indexSet({3, 1, 3}), StateName::indexSet({1, 3}));
  EXPECT_NE(StateName::indexSet({1}), StateName::tuple({1}));
}

TEST(StateName, StatePPRendersEveryKind) {
  // Composite kinds and None are always quoted and have their spaces removed. In these cases only
  // one-character results such as 7, 0 and é print bare, so 10 is quoted.
  const std::vector<std::pair<StateName, std::string>> cases = {
      {StateName(7), "7"},
      {StateName(10), "\"10\""},
      {StateName("0"), "0"},
      {StateName("q 1"), "\"q1\""},
      {StateName("a b"), "\"ab\""},
      {StateName("é"), "é"},
      {StateName::pair(0, 3), "\"(0,3)\""},
      {StateName::pair(StateName::pair(1, "a b"), 2), "\"((1,ab),2)\""},
      {StateName::indexSet({2, 0}), "\"{0,2}\""},
      {StateName::indexSet({}), "\"{}\""},
      {StateName::boolean(true), "\"True\""},
      {StateName(), "\"None\""},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(statePP(name), expected) << name.str();
}

// Flags are armed per thread, so the other thread has no armed flag and its check passes even
// though this thread's flag is set.
TEST(Interrupt, ArmedFlagIsSeenOnItsThreadOnly) {
  EXPECT_NO_THROW(checkInterrupt());
  InterruptFlag flag = makeInterruptFlag();
  InterruptScope scope(flag);
  EXPECT_NO_THROW(checkInterrupt());
  flag->store(true);
  EXPECT_THROW(checkInterrupt(), Interrupted);
  bool otherThreadThrew = false;
  std::thread other([&] {
    try {
      checkInterrupt();
    } catch (const Interrupted&) {
      otherThreadThrew = true;
    }
  });
  other.join();
  EXPECT_FALSE(otherThreadThrew);
}

TEST(Interrupt, ScopesNestAndRestore) {
  InterruptFlag outer = makeInterruptFlag();
  InterruptScope outerScope(outer);
  {
    InterruptFlag inner = makeInterruptFlag();
    InterruptScope innerScope(inner);
    // The inner scope hides the outer flag. Leaving that scope restores the outer flag, which is
    // now set, so the next check throws.
    outer->store(true);
    EXPECT_NO_THROW(checkInterrupt());
  }
  EXPECT_THROW(checkInterrupt(), Interrupted);
}

TEST(WorkCounter, TickersReportToTheArmedCounterOfTheirThreadAtEachCheck) {
  WorkTicker unarmed;
  for (int i = 0; i < 10000; ++i) unarmed.tick();  // no counter: nothing to report to
  EXPECT_EQ(currentWorkCounter(), nullptr);

  WorkCounter outer = makeWorkCounter();
  WorkCounterScope outerScope(outer);
  WorkTicker ticker;
  for (int i = 0; i < 10000; ++i) ticker.tick();
  EXPECT_EQ(outer->load(), 2 * WorkTicker::kInterruptEvery);  // the rest waits for the next check
  ticker.tick(5000);
  // A bulk tick reaches a check, so everything still pending is reported together: 10000 + 5000.
  EXPECT_EQ(outer->load(), 10000u + 5000u);

  WorkCounter inner = makeWorkCounter();
  {
    WorkCounterScope innerScope(inner);
    // The other thread has no armed counter, so its ticks reach neither counter.
    std::thread([] {
      WorkTicker other;
      other.tick(WorkTicker::kInterruptEvery);  // another thread: not counted
    }).join();
    WorkTicker nested;
    nested.tick(WorkTicker::kInterruptEvery);
  }
  // Leaving the inner scope restores the outer counter, which keeps its 15000.
  EXPECT_EQ(inner->load(), WorkTicker::kInterruptEvery);
  EXPECT_EQ(currentWorkCounter(), outer);
  EXPECT_EQ(outer->load(), 15000u);
}

}  // namespace
}  // namespace orvex
