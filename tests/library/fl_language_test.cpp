// Finite languages: words and alphabets, the set operations and their refusal
// of automata, the trie and the minimal acyclic automaton (shapes, names and
// languages checked against the brute-force oracle).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <typeinfo>

#include "common/errors.h"
#include "common/symbols.h"
#include "fa/fa.h"
#include "fl/fl.h"
#include "fl/fl_builder.h"
#include "library/oracle/language_oracle.h"

namespace orvex {
namespace {

using oracle::languageIs;

// The oracle predicate "the word is one of these texts" ("" = empty word).
std::function<bool(const std::string&)> oneOf(std::vector<std::string> texts) {
  // The predicate owns its copy of the texts. The oracle passes plain strings, with "" for the
  // empty word, so "" in the list is what makes the empty word a member.
  return [texts = std::move(texts)](const std::string& w) {
    return std::find(texts.begin(), texts.end(), w) != texts.end();
  };
}

// The texts come out in the language's own iteration order, in the form Word::str() gives them.
// The tests compare them against quoted forms such as "'01'" and the bare "@epsilon".
std::vector<std::string> wordTexts(const FL& language) {
  std::vector<std::string> out;
  for (const Word& word : language) out.push_back(word.str());
  return out;
}

// Each of the count draws picks a length in [0, maxLength], since random() % (maxLength + 1) with
// maxLength 5 gives 0..5. Each letter is then picked uniformly. Repeated draws collapse, so the
// language can hold fewer than count words. An empty draw is added as Epsilon, so the empty word
// goes in explicitly.
FL randomLanguage(std::mt19937& random, std::size_t count, std::size_t maxLength, const std::string& letters) {
  FL language;
  for (std::size_t i = 0; i < count; ++i) {
    std::string text;
    const std::size_t length = random() % (maxLength + 1);
    for (std::size_t k = 0; k < length; ++k) text += letters[random() % letters.size()];
    language.addWord(text.empty() ? Epsilon : text);
  }
  return language;
}

// Splits a string into one-character symbols, so "abc" gives {"a", "b", "c"}, the alphabet form
// the oracle takes.
std::vector<std::string> lettersOf(const std::string& letters) {
  std::vector<std::string> out;
  for (char c : letters) out.emplace_back(1, c);
  return out;
}

// ---------------------------------------------------------- words, alphabet

TEST(FLWords, TextsBecomeWordsAndTheEmptyWordAddsNoSymbol) {
  // "@epsilon" yields the empty word, so only "01" and "0" put symbols into Sigma.
  FL language({"01", "0", "@epsilon"});
  EXPECT_EQ(language.size(), 3u);
  EXPECT_EQ(language.Sigma, (SymbolSet{"0", "1"}));
  EXPECT_TRUE(language.contains(Word()));
  EXPECT_TRUE(language.contains(Word(std::vector<std::string>{})));  // unflagged empty word is the same
  EXPECT_TRUE(language.contains("01"));
  EXPECT_FALSE(language.contains("1"));
  // Iteration follows the word order: a proper prefix first.
  EXPECT_EQ(wordTexts(language), (std::vector<std::string>{"@epsilon", "'0'", "'01'"}));

  // Adding a word already present leaves the count at 3, because words are held as a set.
  language.addWord("01");
  EXPECT_EQ(language.size(), 3u);
  // A symbol vector keeps "ab" whole, so Sigma gains "ab" as one symbol.
  language.addWords(std::vector<Word>{Word(std::vector<std::string>{"ab", "c"})});
  EXPECT_EQ(language.Sigma, (SymbolSet{"0", "1", "ab", "c"}));
}

TEST(FLWords, GivenAlphabetIsKeptAndSetSigmaMergesOrReplaces) {
  // A given alphabet may hold symbols that no word uses, such as "b" here.
  FL language({"a"}, SymbolSet{"a", "b"});
  EXPECT_EQ(language.Sigma, (SymbolSet{"a", "b"}));
  // Without the flag, setSigma adds to the alphabet; with true it throws the old one away.
  language.setSigma({"c"});
  EXPECT_EQ(language.Sigma, (SymbolSet{"a", "b", "c"}));
  language.setSigma({"z"}, true);
  EXPECT_EQ(language.Sigma, (SymbolSet{"z"}));
}

TEST(FLWords, EpsilonIsNeverASymbol) {
  FL language({"a"});
  // Epsilon inside a longer word is refused. The following checks show that neither the word nor
  // its symbols were stored before the throw.
  EXPECT_THROW(language.addWord(Word(std::vector<std::string>{"a", Epsilon})), DFAepsilonRedefinition);
  EXPECT_EQ(language.size(), 1u);
  EXPECT_EQ(language.Sigma, (SymbolSet{"a"}));
  EXPECT_THROW(language.setSigma({Epsilon}), DFAepsilonRedefinition);
  EXPECT_THROW(FL({"a"}, SymbolSet{Epsilon}), DFAepsilonRedefinition);
}

// ---------------------------------------------------------- set operations

TEST(FLSetOperations, WordsFollowTheSetsAndAlphabetsAlwaysUnite) {
  // The words are disjoint, yet the result's alphabet still takes "b" from a, which no word uses.
  const FL a({"a"}, SymbolSet{"a", "b"});
  const FL c({"c"}, SymbolSet{"c"});
  const FL both = a | c;
  EXPECT_EQ(wordTexts(both), (std::vector<std::string>{"'a'", "'c'"}));
  EXPECT_EQ(both.Sigma, (SymbolSet{"a", "b", "c"}));

  // The two languages share "b" and the empty word. So intersection gives {ε, b}, left minus right
  // gives {ab}, and right minus left gives {ba}.
  const FL left({"ab", "b", "@epsilon"});
  const FL right({"b", "ba", "@epsilon"});
  struct Case {
    FL result;
    std::vector<std::string> words;
  };
  // Each operator is paired with its named method, and both must give the same words in word
  // order. The alphabet is {a, b} in every case, even for the differences.
  for (const Case& test : {Case{left | right, {"@epsilon", "'ab'", "'b'", "'ba'"}},
                           Case{left & right, {"@epsilon", "'b'"}}, Case{left - right, {"'ab'"}},
                           Case{left.union_(right), {"@epsilon", "'ab'", "'b'", "'ba'"}},
                           Case{left.intersection(right), {"@epsilon", "'b'"}}, Case{right.diff(left), {"'ba'"}}}) {
    EXPECT_EQ(wordTexts(test.result), test.words);
    EXPECT_EQ(test.result.Sigma, (SymbolSet{"a", "b"}));
  }
  // Operands are values: nothing changed them.
  EXPECT_EQ(left.size(), 3u);
  EXPECT_EQ(right.size(), 3u);
}

// FL is mixed with an ADFA, an NFA or a plain FA pointer, on either side of each operator and as
// the argument of each named method. All nine mixes must throw the same error.
TEST(FLSetOperations, AutomataAreIncompatibleObjectsEitherWay) {
  const FL language({"a"});
  const std::shared_ptr<ADFA> trie = language.trieFA();
  const std::shared_ptr<NFA> nfa = language.toNFA();
  const std::shared_ptr<FA> any = trie;
  const std::vector<std::function<void()>> operations = {
      [&] { (void)(language | trie); },         [&] { (void)(language & nfa); },
      [&] { (void)(language - any); },          [&] { (void)(trie | language); },
      [&] { (void)(nfa & language); },          [&] { (void)(any - language); },
      [&] { (void)language.union_(any); },      [&] { (void)language.intersection(trie); },
      [&] { (void)language.diff(nfa); },
  };
  for (const auto& operation : operations) {
    try {
      // ADD_FAILURE rather than FAIL, so one missing throw does not stop the loop before the
      // remaining operations are tried.
      operation();
      ADD_FAILURE() << "expected OrvexGeneralError";
    } catch (const OrvexGeneralError& e) {
      EXPECT_STREQ(e.what(), "Orvex: Incompatible objects");
    }
  }
}

// -------------------------------------------------------------------- trie

TEST(FLTrie, OneStatePerPrefixNamedInWordOrder) {
  // The three words are nested prefixes (ε, 0, 01), so the trie is a chain of three states and all
  // of them are final.
  const FL language({"01", "0", "@epsilon"});
  const std::shared_ptr<ADFA> trie = language.trieFA();
  ASSERT_EQ(trie->size(), 3u);
  EXPECT_EQ(trie->States(), (std::vector<StateName>{"0", "1", "2"}));
  EXPECT_EQ(trie->Initial, std::optional<std::size_t>(0));
  EXPECT_EQ(trie->Final, (IndexSet{0, 1, 2}));
  EXPECT_EQ(trie->Delta(0, "0"), std::optional<std::size_t>(1));
  EXPECT_EQ(trie->Delta(1, "1"), std::optional<std::size_t>(2));
  EXPECT_EQ(trie->Sigma, (SymbolSet{"0", "1"}));
  EXPECT_FALSE(trie->Dead.has_value());
  EXPECT_FALSE(trie->Minimal);
}

TEST(FLTrie, SharedPrefixesAndAlphabetCopy) {
  // "e" is used by no word but must still be copied into the trie. The oracle below enumerates
  // only a to d up to length 4, one past the longest word.
  const FL language({"abc", "abd", "b"}, SymbolSet{"a", "b", "c", "d", "e"});
  const std::shared_ptr<ADFA> trie = language.trieFA();
  EXPECT_EQ(trie->size(), 6u);  // root, a, ab, abc, abd, b
  EXPECT_EQ(trie->Sigma, (SymbolSet{"a", "b", "c", "d", "e"}));
  EXPECT_TRUE(languageIs(*trie, {"a", "b", "c", "d"}, 4, oneOf({"abc", "abd", "b"})));
  EXPECT_TRUE(languageIs(*language.toDFA(), {"a", "b", "c", "d"}, 4, oneOf({"abc", "abd", "b"})));
}

TEST(FLTrie, EdgeLanguages) {
  // No words: one non-final initial state. Only the empty word: it is final.
  const std::shared_ptr<ADFA> none = FL().trieFA();
  EXPECT_EQ(none->size(), 1u);
  EXPECT_TRUE(none->Final.empty());
  EXPECT_EQ(none->Initial, std::optional<std::size_t>(0));
  const std::shared_ptr<ADFA> empty = FL({"@epsilon"}).trieFA();
  EXPECT_EQ(empty->size(), 1u);
  EXPECT_EQ(empty->Final, (IndexSet{0}));
  // Symbols longer than one character stay whole.
  FL multi;
  // A Word built from a symbol vector is the only way to get a multi-character symbol here; a text
  // would presumably split into single letters.
  multi.addWord(Word(std::vector<std::string>{"ab", "c"}));
  const std::shared_ptr<ADFA> trie = multi.trieFA();
  EXPECT_TRUE(trie->evalWordP(std::vector<std::string>{"ab", "c"}));
  EXPECT_EQ(trie->Sigma, (SymbolSet{"ab", "c"}));
}

TEST(FLTrie, ToNFAIsTheTrieAsANFA) {
  const FL language({"ab", "b"});
  // toNFA must give the trie's states, finals and transition count as an ANFA. The
  // epsilon-transition flag is left Unknown rather than computed.
  const std::shared_ptr<ANFA> nfa = language.toNFA();
  const std::shared_ptr<ADFA> trie = language.trieFA();
  const NFA& nfaObject = *nfa;
  EXPECT_EQ(typeid(nfaObject), typeid(ANFA));
  EXPECT_EQ(nfa->States(), trie->States());
  EXPECT_EQ(nfa->Initial, (IndexSet{0}));
  EXPECT_EQ(nfa->Final, trie->Final);
  EXPECT_EQ(nfa->countTransitions(), trie->countTransitions());
  EXPECT_EQ(nfa->epsilon_transitions, NFA::EpsilonFlag::Unknown);
  EXPECT_TRUE(languageIs(*nfa, {"a", "b"}, 4, oneOf({"ab", "b"})));
}

TEST(FLTrie, RandomLanguagesMatchTheirWords) {
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    // Up to 12 words of length at most 5 over a, b, c. The oracle checks lengths up to 6, so any
    // extra accepted word one letter longer than allowed would show up.
    const FL language = randomLanguage(random, 1 + random() % 12, 5, "abc");
    const auto member = [&](const std::string& w) { return language.contains(w.empty() ? Epsilon : w); };
    EXPECT_TRUE(languageIs(*language.trieFA(), lettersOf("abc"), 6, member));
    EXPECT_TRUE(languageIs(*language.toNFA(), lettersOf("abc"), 6, member));
  }
}

// ----------------------------------------------------- minimal acyclic DFA

// The number of distinct non-empty residuals u^-1 L over the prefixes u of
// the words: the size of the minimal trim automaton (Myhill-Nerode).
std::size_t residualCount(const FL& language) {
  // Maps each prefix of a word to the set of its suffixes, with the empty suffix vector standing
  // for the empty word. For {ab, b}, ε gives {ab, b}, a gives {b}, and both ab and b give {ε}, so
  // there are 3 distinct residuals. Only prefixes of words are visited, so every residual is
  // non-empty and no dead state is counted.
  std::map<std::vector<std::string>, std::set<std::vector<std::string>>> residuals;  // prefix -> residual
  for (const Word& word : language) {
    for (std::size_t cut = 0; cut <= word.size(); ++cut) {
      // The cut is cast to ptrdiff_t because iterator arithmetic needs a signed offset.
      std::vector<std::string> prefix(word.data.begin(), word.data.begin() + static_cast<std::ptrdiff_t>(cut));
      residuals[prefix].insert(std::vector<std::string>(word.data.begin() + static_cast<std::ptrdiff_t>(cut), word.data.end()));
    }
  }
  std::set<std::set<std::vector<std::string>>> distinct;
  for (const auto& [prefix, residual] : residuals) distinct.insert(residual);
  return distinct.size();
}

TEST(FLMADFA, ShapesOfSmallLanguages) {
  // "0" and "1" have the same residual {ε}, so both lead to one shared final state.
  const std::shared_ptr<ADFA> two = FL({"0", "1"}, SymbolSet{"0", "1"}).MADFA();
  ASSERT_EQ(two->size(), 2u);
  EXPECT_EQ(two->States(), (std::vector<StateName>{"0", "1"}));
  EXPECT_EQ(two->Initial, std::optional<std::size_t>(0));
  EXPECT_EQ(two->Final, (IndexSet{1}));
  EXPECT_EQ(two->Delta(0, "0"), std::optional<std::size_t>(1));
  EXPECT_EQ(two->Delta(0, "1"), std::optional<std::size_t>(1));
  EXPECT_TRUE(two->Minimal);
  EXPECT_FALSE(two->Dead.has_value());

  // Every word of length 2: three states in a line.
  const std::shared_ptr<ADFA> square = FL({"00", "01", "10", "11"}).MADFA();
  ASSERT_EQ(square->size(), 3u);
  EXPECT_EQ(square->States(), (std::vector<StateName>{"0", "1", "2"}));
  EXPECT_EQ(square->Final, (IndexSet{2}));
  for (const std::string symbol : {"0", "1"}) {
    EXPECT_EQ(square->Delta(0, symbol), std::optional<std::size_t>(1));
    EXPECT_EQ(square->Delta(1, symbol), std::optional<std::size_t>(2));
    // The MADFA has no dead state, so the final state has no outgoing transitions at all.
    EXPECT_EQ(square->Delta(2, symbol), std::nullopt);
  }
}

TEST(FLMADFA, OnlyTheEmptyWordAndNoWordAtAll) {
  // The one state is both initial and final, and the given alphabet "a" survives though no word
  // uses it.
  const std::shared_ptr<ADFA> single = FL({"@epsilon"}, SymbolSet{"a"}).MADFA();
  ASSERT_EQ(single->size(), 1u);
  EXPECT_EQ(single->Final, (IndexSet{0}));
  EXPECT_EQ(single->Initial, std::optional<std::size_t>(0));
  EXPECT_EQ(single->Sigma, (SymbolSet{"a"}));
  EXPECT_TRUE(single->Minimal);
  // An empty language is refused with this exact internal message instead of producing a one-state
  // automaton.
  try {
    (void)FL({}, SymbolSet{"a"}).MADFA();
    FAIL() << "expected OrvexGeneralError";
  } catch (const OrvexGeneralError& e) {
    EXPECT_STREQ(e.what(), "Orvex: Something unexpected in _last_child(0)");
  }
}

TEST(FLMADFA, EmptyWordWithOthersAndSharedSuffixes) {
  // The empty word makes state 0 final. The words "ab" and "cb" share the suffix "b", which the
  // count of residuals expects to be merged.
  const FL language({"@epsilon", "ab", "cb", "b", "abab"});
  const std::shared_ptr<ADFA> madfa = language.MADFA();
  EXPECT_TRUE(languageIs(*madfa, {"a", "b", "c"}, 5, oneOf({"", "ab", "cb", "b", "abab"})));
  EXPECT_EQ(madfa->size(), residualCount(language));
  EXPECT_TRUE(madfa->finalP(0));
}

TEST(FLMADFA, RandomLanguagesAreMinimalAndExact) {
  std::mt19937 random(11);
  for (int round = 0; round < 60; ++round) {
    // Rounds alternate between the alphabets abc and ab.
    const std::string letters = round % 2 ? "ab" : "abc";
    const FL language = randomLanguage(random, 1 + random() % 20, 6, letters);
    const std::shared_ptr<ADFA> madfa = language.MADFA();
    const auto member = [&](const std::string& w) { return language.contains(w.empty() ? Epsilon : w); };
    // Length 7 is one past the longest possible word of 6.
    ASSERT_TRUE(languageIs(*madfa, lettersOf(letters), 7, member));
    EXPECT_EQ(madfa->size(), residualCount(language));
    // The states are numbered with the default names of their creation.
    for (std::size_t i = 0; i < madfa->size(); ++i) EXPECT_EQ(madfa->stateName(i).kind(), StateName::Kind::Text);
  }
}

TEST(FLMADFA, DefaultNamesFollowTheNamingRule) {
  // The store hands out the name a fresh automaton would give after the same
  // additions and deletions: the smallest free number at or above the count.
  // A long run of additions first fills whole blocks of names, so the later
  // searches have to skip them.
  std::mt19937 random(3);
  detail::DefaultNames names;
  std::set<std::uint64_t> held;
  std::vector<std::uint64_t> order;
  const auto expectedName = [&] {
    // Start at the current count and step over every held name that follows on without a gap. With
    // held {0, 1, 3, 4}, the count 4 finds 4, moves k to 5, and stops, giving 5. With held {0, 2},
    // the count 2 skips 2 and gives 3.
    std::uint64_t k = held.size();
    for (auto at = held.lower_bound(k); at != held.end() && *at == k; ++at) ++k;
    return k;
  };
  for (int step = 0; step < 16000; ++step) {
    // The first 9000 steps only add names. After that, about one step in three releases a random
    // held name, so the later searches must also find gaps below filled blocks.
    if (step > 9000 && !order.empty() && random() % 3 == 0) {
      const std::size_t pick = random() % order.size();
      names.release(order[pick]);
      held.erase(order[pick]);
      // Swap-and-pop removes the pick from order without shifting the rest of the vector.
      order[pick] = order.back();
      order.pop_back();
      continue;
    }
    const std::uint64_t expected = expectedName();
    // The count passed to take is the number of names held, just as a fresh automaton would count
    // its states.
    ASSERT_EQ(names.take(held.size()), expected) << "at step " << step;
    held.insert(expected);
    order.push_back(expected);
  }
}

}  // namespace
}  // namespace orvex
