// Tests of the decision engine: the reduced integer form of languages, and
// the four searches checked against the materialised products they replace
// and against brute-force definitions on random small inputs; the delay
// bound's fallback, the memory budget and interruption.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "codes/codes.h"
#include "common/budget.h"
#include "decide/compiled.h"
#include "decide/diverging_runs.h"
#include "decide/length_bounds.h"
#include "decide/output_listing.h"
#include "decide/position_symbols.h"
#include "decide/searches.h"
#include "library/codes_test_support.h"
#include "library/transducers_test_support.h"
#include "oracle/language_oracle.h"
#include "reex/reex.h"

namespace orvex {
namespace {

using codes_testing::languageOf;
using codes_testing::validFactorizations;
using codes_testing::validPairWitness;
using codes_testing::validTripleWitness;
using testing_support::nfaOf;
using testing_support::oneSubstitution;
using testing_support::randomSFT;
using testing_support::sftOf;

// Acceptance by the compiled form, by simulation over state sets.
bool compiledAccepts(const decide::CompiledAutomaton& a, decide::SymbolTable& symbols,
                     const std::vector<std::string>& word) {
  std::set<std::uint32_t> current(a.initial.begin(), a.initial.end());
  for (const std::string& symbol : word) {
    const std::uint32_t id = symbols.idOf(symbol);
    std::set<std::uint32_t> next;
    for (std::uint32_t s : current) {
      for (const auto& arc : a.on(s, id)) next.insert(arc.target);
    }
    current = std::move(next);
  }
  return std::any_of(current.begin(), current.end(), [&](std::uint32_t s) { return a.final[s] != 0; });
}

std::shared_ptr<FA> regexNFA(const std::string& expression) { return str2regexp(expression)->toNFA(); }

std::shared_ptr<FA> dfaWithoutInitialState() {
  auto dfa = std::make_shared<DFA>();
  dfa->addState();
  dfa->addTransition(0, "a", 0);
  dfa->addFinal(0);
  return dfa;
}

TEST(DecideCompile, ReducedFormAcceptsTheSameWords) {
  const std::vector<std::pair<std::string, std::shared_ptr<FA>>> cases = {
      {"epsilon arcs", nfaOf(4, {{0, Epsilon, 1}, {1, "a", 2}, {2, Epsilon, 0}, {2, "b", 3}, {0, Epsilon, 3}}, {0}, {3})},
      {"cycle", regexNFA("(ab+b)*a")},
      {"finite, nondeterministic", regexNFA("aab+abb+ab+b+bba")},
      {"finite, with a dead end", nfaOf(4, {{0, "a", 1}, {0, "a", 2}, {1, "b", 3}}, {0}, {3})},
      {"empty", nfaOf(2, {{0, "a", 1}}, {0}, {})},
      {"DFA without initial state", dfaWithoutInitialState()},
  };
  const oracle::Symbols alphabet{"a", "b"};
  for (const auto& [name, automaton] : cases) {
    SCOPED_TRACE(name);
    decide::SymbolTable symbols;
    MemoryCharge charge;
    const decide::CompiledAutomaton compiled = decide::compileLanguage(*automaton, symbols, charge);
    for (const auto& word : oracle::allWords(alphabet, 6)) {
      EXPECT_EQ(compiledAccepts(compiled, symbols, word), oracle::accepts(*automaton, word)) << oracle::text(word);
    }
  }
}

TEST(DecideCompile, TypedWordListsReduceLikeTheirTrie) {
  std::mt19937 random(7);
  std::set<std::string> words;
  while (words.size() < 300) {
    std::string word;
    for (int k = 0; k < 10; ++k) word += (random() % 2) ? '1' : '0';
    words.insert(word);
  }
  std::string expression;
  for (const std::string& w : words) expression += (expression.empty() ? "" : "+") + w;
  decide::SymbolTable symbols;
  MemoryCharge charge;
  const auto fromTrie = decide::compileLanguage(*languageOf({words.begin(), words.end()}), symbols, charge);
  const auto fromUnion = decide::compileLanguage(*regexNFA(expression), symbols, charge);
  EXPECT_EQ(fromTrie.size(), fromUnion.size());
  EXPECT_EQ(fromTrie.arcs.size(), fromUnion.arcs.size());
  // An automaton built minimal is only renumbered, to the same form.
  const auto minimal = FL(std::vector<std::string>(words.begin(), words.end())).MADFA();
  ASSERT_TRUE(minimal->Minimal);
  const auto fromMinimal = decide::compileLanguage(*minimal, symbols, charge);
  EXPECT_EQ(fromTrie.size(), fromMinimal.size());
  EXPECT_EQ(fromTrie.arcs.size(), fromMinimal.arcs.size());
  EXPECT_LT(fromTrie.size(), FL(std::vector<std::string>(words.begin(), words.end())).trieFA()->size());
}

TEST(DecideLengths, RemainingLengthsAndShifts) {
  constexpr std::int64_t inf = decide::LengthRange::kInfinity;
  const auto range = [](const decide::LengthRange& r) { return std::make_pair(r.low, r.high); };
  decide::SymbolTable symbols;
  MemoryCharge charge;
  // {a, abb}: the start has 1 or 3 symbols ahead.
  const auto finite = decide::compileLanguage(*regexNFA("a+abb"), symbols, charge);
  EXPECT_EQ(range(decide::remainingLengths(finite)[finite.initial.front()]), std::make_pair(std::int64_t{1}, std::int64_t{3}));
  const auto cyclic = decide::compileLanguage(*regexNFA("ab*"), symbols, charge);
  EXPECT_EQ(range(decide::remainingLengths(cyclic)[cyclic.initial.front()]), std::make_pair(std::int64_t{1}, inf));

  // The prefix transducer deletes at least one symbol from state 0, any
  // number from state 1; an inserting one writes more than it reads.
  const auto prefix = decide::compileTransducer(*prefixTransducer({"a", "b"}), symbols, charge);
  const auto shifts = decide::lengthShifts(prefix);
  EXPECT_EQ(range(shifts[0]), std::make_pair(std::int64_t{1}, inf));
  EXPECT_EQ(range(shifts[1]), std::make_pair(std::int64_t{0}, inf));
  const auto inserting = decide::compileTransducer(*sftOf(2, {{0, Epsilon, "a", 1}, {1, "a", "a", 1}}, {0}, {1}), symbols, charge);
  EXPECT_EQ(range(decide::lengthShifts(inserting)[0]), std::make_pair(std::int64_t{-1}, std::int64_t{-1}));
  // A state that cannot accept has no shift at all.
  const auto dead = decide::compileTransducer(*sftOf(2, {{0, "a", "a", 0}}, {0}, {}), symbols, charge);
  const auto none = decide::lengthShifts(dead)[0];
  EXPECT_GT(none.low, none.high);
}

TEST(DecidePruning, RunPairsOfChannelsAndPositionSymbolsOfWords) {
  decide::SymbolTable symbols;
  MemoryCharge charge;
  // One substitution: state 0 before it, state 1 after. Two runs differ in
  // at most two positions before either substitutes, one after one of them
  // did, none after both; then their equal words stay equal.
  const auto substitution = decide::compileTransducer(*oneSubstitution({"0", "1"}), symbols, charge);
  const decide::DivergingRuns runs(substitution, charge);
  EXPECT_EQ(runs.mostDifferences(0, 0), 2);
  EXPECT_EQ(runs.mostDifferences(0, 1), 1);
  EXPECT_EQ(runs.mostDifferences(1, 0), 1);
  EXPECT_EQ(runs.mostDifferences(1, 1), 0);
  EXPECT_TRUE(runs.diverging(0, 0));
  EXPECT_TRUE(runs.diverging(0, 1));
  EXPECT_FALSE(runs.diverging(1, 1));
  // A deletion takes the words out of step; a channel that may substitute
  // again and again bounds no number of differences.
  const auto deletion = decide::compileTransducer(*sftOf(1, {{0, "0", "0", 0}, {0, "0", Epsilon, 0}}, {0}, {0}), symbols, charge);
  EXPECT_EQ(decide::DivergingRuns(deletion, charge).mostDifferences(0, 0), decide::DivergingRuns::kUnbounded);
  EXPECT_TRUE(decide::DivergingRuns(deletion, charge).diverging(0, 0));
  const auto endless = decide::compileTransducer(*sftOf(1, {{0, "0", "1", 0}, {0, "1", "1", 0}}, {0}, {0}), symbols, charge);
  EXPECT_EQ(decide::DivergingRuns(endless, charge).mostDifferences(0, 0), decide::DivergingRuns::kUnbounded);

  // {0011, 0110}: after 0, the rests 011 and 110 differ in two positions;
  // after 00 and 01, the rests 11 and 10 in one.
  const auto words = decide::compileLanguage(*regexNFA("0011+0110"), symbols, charge);
  const auto lengths = decide::remainingLengths(words);
  const decide::PositionSymbols positions(words, charge);
  const auto after = [&](std::uint32_t s, const char* symbol) { return words.on(s, symbols.idOf(symbol)).front().target; };
  const std::uint32_t zero = after(words.initial.front(), "0");
  const std::uint32_t first = after(zero, "0"), second = after(zero, "1");
  const auto within = [&](std::uint32_t p, std::uint32_t q, unsigned most) {
    return positions.mayDifferIn(p, q, lengths[p], lengths[q], most);
  };
  EXPECT_FALSE(within(first, second, 0));
  EXPECT_TRUE(within(first, second, 1));
  EXPECT_TRUE(within(first, first, 0));
  EXPECT_TRUE(within(zero, zero, 0));
}

// Random languages over {a, b, c} (the outputs of randomSFT), small enough
// for the materialised products.
std::shared_ptr<NFA> randomLanguage(std::mt19937& random) {
  static const std::vector<std::string> symbols{"a", "b", "c"};
  auto a = std::make_shared<NFA>();
  const std::size_t states = 2 + random() % 4;
  for (std::size_t i = 0; i < states; ++i) a->addState();
  for (std::size_t k = 0; k < 2 * states; ++k) {
    const std::string label = random() % 8 == 0 ? Epsilon : symbols[random() % symbols.size()];
    a->addTransition(random() % states, label, random() % states);
  }
  a->addInitial(0);
  a->addFinal(random() % states);
  if (random() % 2) a->addFinal(random() % states);
  return a;
}

// The transducer's relation plus the identity on every word over the
// alphabet: input-preserving on any language over it.
std::shared_ptr<SFT> withIdentity(const SFT& t, const SymbolSet& alphabet) {
  auto identity = std::make_shared<SFT>();
  identity->addState();
  identity->addInitial(0);
  identity->addFinal(0);
  for (const std::string& a : alphabet) identity->addTransition(0, a, a, 0);
  return t.disj(identity);
}

TEST(DecideSearches, AgreeWithTheMaterialisedProductsOnRandomInputs) {
  std::mt19937 random(20261216);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    // Drawn one by one: the order of evaluation of arguments is the compiler's.
    const std::size_t states = 2 + random() % 3;
    const std::size_t transitions = 3 + random() % 6;
    const auto t = randomSFT(random, states, transitions, round % 2 == 0);
    const auto language = randomLanguage(random);

    const WitnessPair related = decide::relatedPairW(*t, *language);
    const bool relatedExpected = !t->inIntersection(language)->outIntersection(language)->nonEmptyW().none();
    ASSERT_EQ(!related.none(), relatedExpected);
    if (!related.none()) {
      EXPECT_TRUE(validPairWitness(IATProp(t), *language, related, false));
    }

    const auto preserving = withIdentity(*t, {"a", "b", "c"});
    // The two searches that compare words may hand over to the general
    // route (nothing) when the tapes drift apart; the properties then answer.
    const IPTProp detecting(preserving);
    const std::optional<WitnessPair> different = decide::differentPairW(*preserving, *language);
    const bool differentExpected =
        !preserving->inIntersection(language)->outIntersection(language)->nonFunctionalW().none();
    if (different) {
      ASSERT_EQ(!different->none(), differentExpected);
      if (!different->none()) {
        EXPECT_TRUE(validPairWitness(detecting, *language, *different, true));
      }
    }
    ASSERT_EQ(!noViolationP(detecting.notSatisfiesW(language)), differentExpected);

    const ErrCorrectProp correcting(t);
    const std::optional<WitnessTriple> shared = decide::sharedOutputW(*t, *language);
    const bool sharedExpected = !t->inverse()->outIntersection(language)->nonFunctionalW().none();
    if (shared) {
      ASSERT_EQ(!shared->none(), sharedExpected);
      if (!shared->none()) {
        EXPECT_TRUE(validTripleWitness(correcting, *language, *shared));
      }
    }
    ASSERT_EQ(!noViolationP(correcting.notSatisfiesW(language)), sharedExpected);
  }
}

// Whether a finite set of words is a code (Sardinas and Patterson: no
// dangling suffix is ever a word of the set).
bool codeBySardinasPatterson(const std::vector<std::string>& words) {
  const std::set<std::string> code(words.begin(), words.end());
  if (code.count("")) return false;
  // Dangling suffixes of u in v: v = u w.
  const auto danglings = [](const std::set<std::string>& from, const std::set<std::string>& into) {
    std::set<std::string> out;
    for (const std::string& u : from) {
      for (const std::string& v : into) {
        if (v.size() > u.size() && v.compare(0, u.size(), u) == 0) out.insert(v.substr(u.size()));
      }
    }
    return out;
  };
  std::set<std::string> current;
  for (const std::string& u : code) {
    for (const std::string& v : code) {
      if (u != v && v.size() > u.size() && v.compare(0, u.size(), u) == 0) current.insert(v.substr(u.size()));
    }
  }
  std::set<std::set<std::string>> seen;
  while (!current.empty() && seen.insert(current).second) {
    for (const std::string& s : current) {
      if (code.count(s)) return false;
    }
    std::set<std::string> next = danglings(code, current);
    const std::set<std::string> back = danglings(current, code);
    next.insert(back.begin(), back.end());
    current = std::move(next);
  }
  return true;
}

TEST(DecideSearches, FactorizationsAgreeWithSardinasPatterson) {
  std::mt19937 random(42);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> words;
    const std::size_t count = 2 + random() % 4;
    for (std::size_t k = 0; k < count; ++k) {
      std::string word;
      const std::size_t length = 1 + random() % 5;
      for (std::size_t i = 0; i < length; ++i) word += (random() % 2) ? 'a' : 'b';
      words.push_back(word);
    }
    SCOPED_TRACE(::testing::PrintToString(words));
    const auto language = languageOf(words);
    const decide::TwoFactorizations found = decide::twoFactorizationsW(*language);
    ASSERT_EQ(found.none(), codeBySardinasPatterson(words));
    if (!found.none()) {
      EXPECT_TRUE(validFactorizations(*language, Factorizations{found.first, found.second}));
    }
  }
}

TEST(DecideSearches, LongDriftBetweenTheTapes) {
  // Every word to itself, and a^n b to b: the input runs 70 symbols ahead of
  // the output before the violation (a^70 b, b) shows. In a finite language a
  // delay is bounded by the longest word, so the search itself finds it; in
  // an infinite one it gives up past its bound and the general route answers.
  const auto t = sftOf(3, {{0, "a", "a", 0}, {0, "b", "b", 0}, {0, "a", Epsilon, 1}, {1, "a", Epsilon, 1}, {1, "b", "b", 2}},
                       {0}, {0, 2});
  const struct {
    std::string language;
    bool searched;
  } cases[] = {{std::string(70, 'a') + "b+b", true}, {std::string(70, 'a') + "a*b+b", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    const auto language = regexNFA(c.language);
    const std::optional<WitnessPair> direct = decide::differentPairW(*t, *language);
    EXPECT_EQ(direct.has_value(), c.searched);
    const IPTProp property(t);
    if (direct) {
      EXPECT_TRUE(validPairWitness(property, *language, Violation{*direct}, true));
    }
    EXPECT_TRUE(validPairWitness(property, *language, property.notSatisfiesW(language), true));
  }
}

// `count` random binary words of `shortest` to `longest` symbols, as a trie.
std::shared_ptr<FA> randomWords(std::size_t count, std::size_t shortest, std::size_t longest) {
  std::mt19937 random(99);
  std::set<std::string> words;
  while (words.size() < count) {
    std::string word;
    const std::size_t length = shortest + random() % (longest - shortest + 1);
    for (std::size_t k = 0; k < length; ++k) word += (random() % 2) ? '1' : '0';
    words.insert(word);
  }
  return languageOf({words.begin(), words.end()});
}

std::shared_ptr<FA> randomBlockCode(std::size_t count) { return randomWords(count, 20, 20); }

// A channel that substitutes, or deletes, up to `most` symbols of a word:
// its state counts the errors made.
std::shared_ptr<SFT> errorChannel(const std::string& letters, int most, bool deletes) {
  std::vector<std::tuple<int, std::string, std::string, int>> arcs;
  for (int used = 0; used <= most; ++used) {
    for (char a : letters) {
      arcs.emplace_back(used, std::string(1, a), std::string(1, a), used);
      if (used == most) continue;
      if (deletes) arcs.emplace_back(used, std::string(1, a), Epsilon, used + 1);
      for (char b : letters) {
        if (!deletes && a != b) arcs.emplace_back(used, std::string(1, a), std::string(1, b), used + 1);
      }
    }
  }
  const auto channel = sftOf(static_cast<std::size_t>(most) + 1, arcs, {0}, {0});
  for (int used = 1; used <= most; ++used) channel->addFinal(static_cast<std::size_t>(used));
  return channel;
}

std::size_t hammingDistance(const std::string& u, const std::string& v) {
  std::size_t differ = 0;
  for (std::size_t k = 0; k < u.size(); ++k) differ += u[k] != v[k];
  return differ;
}

std::size_t longestCommonSubsequence(const std::string& u, const std::string& v) {
  std::vector<std::vector<std::size_t>> table(u.size() + 1, std::vector<std::size_t>(v.size() + 1, 0));
  for (std::size_t i = 0; i < u.size(); ++i) {
    for (std::size_t j = 0; j < v.size(); ++j) {
      table[i + 1][j + 1] = u[i] == v[j] ? table[i][j] + 1 : std::max(table[i][j + 1], table[i + 1][j]);
    }
  }
  return table[u.size()][v.size()];
}

// Up to `count` random words of `shortest` to `longest` letters (repeats
// drawn are kept once).
std::set<std::string> randomWordSet(std::mt19937& random, const std::string& letters, std::size_t count,
                                    std::size_t shortest, std::size_t longest) {
  std::set<std::string> drawn;
  for (std::size_t k = 0; k < count; ++k) {
    std::string word;
    const std::size_t length = shortest + random() % (longest - shortest + 1);
    for (std::size_t i = 0; i < length; ++i) word += letters[random() % letters.size()];
    drawn.insert(word);
  }
  return drawn;
}

TEST(DecideSearches, ChannelAnswersAgreeWithDistancesOnRandomCodes) {
  // Codes large enough for the search orders and the mirrored tuples to
  // matter, judged by the distances the channels stand for: a channel making
  // up to k substitutions detects when no two words of one length are within
  // k substitutions and corrects when none are within 2k; one making up to k
  // deletions detects when no word is another with at most k symbols deleted
  // and corrects when no two words keep a common subsequence after k
  // deletions each.
  std::mt19937 random(17);
  for (int round = 0; round < 200; ++round) {
    const std::string letters = random() % 2 ? "ab" : "abc";
    const std::size_t shortest = 1 + random() % 6;
    const std::size_t longest = shortest + random() % 5;
    const std::size_t count = 2 + random() % 39;
    const std::set<std::string> drawn = randomWordSet(random, letters, count, shortest, longest);
    const std::vector<std::string> words(drawn.begin(), drawn.end());
    const int most = 1 + static_cast<int>(random() % 2);
    const bool deletes = random() % 2;
    SCOPED_TRACE(::testing::PrintToString(words) + (deletes ? " deletions " : " substitutions ") +
                 std::to_string(most));
    bool detects = true, corrects = true;
    for (const std::string& u : words) {
      for (const std::string& v : words) {
        if (u == v) continue;
        if (deletes) {
          const std::size_t common = longestCommonSubsequence(u, v);
          detects = detects && !(v.size() < u.size() && u.size() - v.size() <= static_cast<std::size_t>(most) &&
                                 common == v.size());
          corrects = corrects && common + most < std::max(u.size(), v.size());
        } else if (u.size() == v.size()) {
          detects = detects && hammingDistance(u, v) > static_cast<std::size_t>(most);
          corrects = corrects && hammingDistance(u, v) > static_cast<std::size_t>(2 * most);
        }
      }
    }
    const auto channel = errorChannel(letters, most, deletes);
    const auto language = languageOf(words);
    const IPTProp detecting(channel);
    const Violation detected = detecting.notSatisfiesW(language);
    ASSERT_EQ(noViolationP(detected), detects);
    if (!detects) {
      EXPECT_TRUE(validPairWitness(detecting, *language, detected, true));
    }
    const ErrCorrectProp correcting(channel);
    const Violation corrected = correcting.notSatisfiesW(language);
    ASSERT_EQ(noViolationP(corrected), corrects);
    if (!corrects) {
      EXPECT_TRUE(validTripleWitness(correcting, *language, corrected));
    }
  }
}

// The output listing's answer on a language as the searches compile it, or
// nothing when the listing declines.
std::optional<decide::ListedSharedOutput> listedAnswer(const SFT& channel, const FA& language) {
  MemoryCharge charge;
  decide::SymbolTable symbols;
  const decide::CompiledAutomaton automaton = decide::compileLanguage(language, symbols, charge);
  const decide::CompiledTransducer compiled = decide::compileTransducer(channel, symbols, charge);
  return decide::sharedOutputByListing(compiled, automaton);
}

TEST(DecideOutputListing, ErrorChannelsOnRandomCodesAgreeWithTheGeneralRoute) {
  // Substitution, deletion and insertion channels making one or two errors
  // end in copying states, so the listing answers every finite code.
  std::mt19937 random(2026);
  for (int round = 0; round < 300; ++round) {
    const std::string letters = random() % 2 ? "ab" : "abc";
    const std::size_t count = 1 + random() % 30;
    const std::size_t shortest = random() % 4;
    const std::size_t longest = shortest + random() % 6;
    const std::set<std::string> drawn = randomWordSet(random, letters, count, shortest, longest);
    const int most = 1 + static_cast<int>(random() % 2);
    const int kind = static_cast<int>(random() % 3);  // substitutions, deletions, insertions
    const auto errors = errorChannel(letters, most, kind != 0);
    const auto channel = kind == 2 ? errors->inverse() : errors;
    const auto language = languageOf({drawn.begin(), drawn.end()});
    SCOPED_TRACE(::testing::PrintToString(drawn) + " kind " + std::to_string(kind) + " most " + std::to_string(most));

    const bool expected = !channel->inverse()->outIntersection(language)->nonFunctionalW().none();
    const auto listed = listedAnswer(*channel, *language);
    ASSERT_TRUE(listed.has_value());
    ASSERT_EQ(listed->violation.has_value(), expected);
    const std::optional<WitnessTriple> shared = decide::sharedOutputW(*channel, *language);
    ASSERT_TRUE(shared.has_value());
    ASSERT_EQ(!shared->none(), expected);
    if (expected) {
      EXPECT_TRUE(validTripleWitness(ErrCorrectProp(channel), *language, *shared));
    }
  }
}

TEST(DecideOutputListing, DeclinesWhatItCannotListCheaply) {
  const auto substitution = errorChannel("ab", 1, false);
  // Inserting any number of symbols before copying: outputs without end.
  const auto inserting = sftOf(2, {{0, Epsilon, "a", 0}, {0, "a", "a", 1}, {0, "b", "b", 1}, {1, "a", "a", 1},
                                   {1, "b", "b", 1}},
                               {0}, {1});
  std::string block;
  for (int k = 0; k < 24; ++k) block += "(a+b)";
  const struct {
    const char* name;
    std::shared_ptr<SFT> channel;
    std::shared_ptr<FA> language;
  } cases[] = {
      {"an infinite language", substitution, regexNFA("(a+b)*")},
      {"a silent loop before copying", inserting, languageOf({"ab", "ba"})},
      {"2^24 words of a small automaton", substitution, regexNFA(block)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(listedAnswer(*c.channel, *c.language).has_value());
  }
}

TEST(DecideSearches, DeletionChannelsFindTheirDeepWitnessesInLittleMemory) {
  // A channel deleting any symbols lets the two words drift apart, so that
  // nearly every pair of the trie's 40,000 states is reachable: searching
  // them level by level would need gigabytes before reaching the depth of
  // any witness, although almost every pair of words is one.
  const auto deleting = sftOf(1, {{0, "0", "0", 0}, {0, "1", "1", 0}, {0, "0", Epsilon, 0}, {0, "1", Epsilon, 0}},
                              {0}, {0});
  const auto language = randomWords(2000, 10, 30);
  MemoryBudgetScope scope(std::make_shared<MemoryBudget>(std::size_t{16} << 20));
  const std::optional<WitnessPair> detected = decide::differentPairW(*deleting, *language);
  ASSERT_TRUE(detected.has_value());
  EXPECT_TRUE(validPairWitness(IPTProp(deleting), *language, *detected, true));
  const std::optional<WitnessTriple> corrected = decide::sharedOutputW(*deleting, *language);
  ASSERT_TRUE(corrected.has_value());
  EXPECT_TRUE(validTripleWitness(ErrCorrectProp(deleting), *language, *corrected));
}

TEST(DecideSearches, StopAtTheMemoryBudget) {
  const auto language = randomBlockCode(2000);
  const auto infix = infixTransducer({"0", "1"});
  {
    MemoryBudgetScope scope(std::make_shared<MemoryBudget>(64 * 1024));
    EXPECT_THROW(decide::relatedPairW(*infix, *language), MemoryBudgetExceeded);
    EXPECT_THROW(decide::twoFactorizationsW(*language), MemoryBudgetExceeded);
  }
  // Everything charged was given back: the same budget answers again later.
  auto budget = std::make_shared<MemoryBudget>(std::size_t{1} << 30);
  MemoryBudgetScope scope(budget);
  EXPECT_TRUE(decide::relatedPairW(*infix, *language).none());
  EXPECT_EQ(budget->used(), 0u);
}

TEST(DecideSearches, StopWhenInterrupted) {
  const auto language = randomBlockCode(2000);
  const InterruptFlag stop = makeInterruptFlag();
  stop->store(true);
  InterruptScope armed(stop);
  EXPECT_THROW(decide::relatedPairW(*infixTransducer({"0", "1"}), *language), Interrupted);
  EXPECT_THROW(decide::differentPairW(*oneSubstitution({"0", "1"}), *language), Interrupted);
  EXPECT_THROW(decide::sharedOutputW(*oneSubstitution({"0", "1"}), *language), Interrupted);
  EXPECT_THROW(decide::twoFactorizationsW(*language), Interrupted);
}

}  // namespace
}  // namespace orvex
