// Merging bisimilar states keeps the language and merges look-alike copies.
#include <gtest/gtest.h>

#include "fa/fa.h"
#include "fa/nfa_bisimulation.h"
#include "library/oracle/language_oracle.h"
#include "reex/reex.h"

namespace orvex {
namespace {

using oracle::sameLanguage;

TEST(MergeBisimilarStates, CopiesThatOnlyRememberTheirPastMerge) {
  // (0+1)* 1 (0+1)* with two final copies reached on the same 1.
  NFA nfa;
  for (int i = 0; i < 3; ++i) nfa.addState();
  nfa.addInitial(0);
  for (const char* symbol : {"0", "1"}) {
    nfa.addTransition(0, symbol, 0);
    nfa.addTransition(1, symbol, 1);
    nfa.addTransition(2, symbol, 2);
  }
  nfa.addTransition(0, "1", 1);
  nfa.addTransition(0, "1", 2);
  nfa.addFinal(1);
  nfa.addFinal(2);
  const auto merged = mergeBisimilarStates(nfa);
  EXPECT_EQ(merged->size(), 2u);
  EXPECT_EQ(merged->Sigma, nfa.Sigma);
  EXPECT_TRUE(sameLanguage(*merged, nfa, {"0", "1"}, 6));
}

TEST(MergeBisimilarStates, LeavesOutUnreachableStates) {
  NFA nfa;
  for (int i = 0; i < 3; ++i) nfa.addState();
  nfa.addInitial(0);
  nfa.addTransition(0, "a", 1);
  nfa.addTransition(2, "b", 2);  // unreachable
  nfa.addFinal(2);
  const auto merged = mergeBisimilarStates(nfa);
  EXPECT_EQ(merged->size(), 2u);
  EXPECT_TRUE(merged->Final.empty());
  EXPECT_EQ(merged->Sigma, nfa.Sigma);
  EXPECT_EQ(mergeBisimilarStates(NFA())->size(), 0u);  // no initial state: nothing is reachable
}

TEST(MergeBisimilarStates, KeepsTheLanguage) {
  for (const char* expression : {"(a+b)*abb", "@epsilon + a(b+c)*", "a*b + b*a + (ab)*", "@empty_set", "(a+b)(a+b)"}) {
    SCOPED_TRACE(expression);
    const auto nfa = str2regexp(expression)->toNFA();
    EXPECT_TRUE(sameLanguage(*mergeBisimilarStates(*nfa), *nfa, {"a", "b", "c"}, 6));
  }
  // Epsilon transitions are kept as moves of their own.
  NFA withEpsilon;
  for (int i = 0; i < 4; ++i) withEpsilon.addState();
  withEpsilon.addInitial(0);
  withEpsilon.addTransition(0, Epsilon, 1);
  withEpsilon.addTransition(0, "a", 2);
  withEpsilon.addTransition(1, "b", 3);
  withEpsilon.addTransition(2, "b", 3);
  withEpsilon.addFinal(3);
  const auto merged = mergeBisimilarStates(withEpsilon);
  EXPECT_EQ(merged->size(), 3u);  // 1 and 2 both read b into the final state
  EXPECT_TRUE(sameLanguage(*merged, withEpsilon, {"a", "b"}, 4));
}

}  // namespace
}  // namespace orvex
