// The standard property transducers: their relations on the example words,
// their whole relations on short words against direct definitions, their
// state names and final sets, the edit channel, and the substitution and
// deletion channels.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "common/errors.h"
#include "common/symbols.h"
#include "library/oracle/language_oracle.h"
#include "library/transducers_test_support.h"
#include "transducers/transducers.h"

namespace orvex {
namespace {

using testing_support::imagesOf;
using testing_support::Relation;
using testing_support::relationOf;
using Builder = std::function<std::shared_ptr<SFT>(const SymbolSet&, bool)>;
using Images = std::set<std::string>;

// ------------------------------------------------------------ example words

TEST(StandardTransducers, ImagesOfTheExampleWords) {
  // One example word per transducer, with its full image. The relation is cut at the word's own
  // length, which suffices because these transducers never lengthen a word.
  struct Case {
    const char* name;
    Builder build;
    SymbolSet alphabet;
    bool preserving;
    std::string word;
    Images images;
  };
  // Outfix deletes one non-empty factor, keeping a prefix and a suffix. Hypercode keeps any proper
  // subsequence.
  const std::vector<Case> cases{
      {"prefix", prefixTransducer, {"0", "1"}, false, "011", {"", "0", "01"}},
      {"prefix preserving", prefixTransducer, {"0", "1"}, true, "011", {"", "0", "01", "011"}},
      {"infix", infixTransducer, {"a", "b"}, false, "ab", {"", "a", "b"}},
      {"infix preserving", infixTransducer, {"a", "b"}, true, "ab", {"", "a", "b", "ab"}},
      {"outfix", outfixTransducer, {"a", "b", "c"}, false, "abc", {"bc", "ac", "ab", "c", "a", ""}},
      {"hypercode", hypercodeTransducer, {"a", "b", "c"}, false, "abc", {"", "a", "b", "c", "ab", "ac", "bc"}},
      {"suffix", suffixTransducer, {"a", "b"}, false, "ab", {"", "b"}},
      // The preserving suffix transducer does not add the identity.
      {"suffix preserving", suffixTransducer, {"a", "b"}, true, "ab", {"", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = c.build(c.alphabet, c.preserving);
    EXPECT_EQ(imagesOf(relationOf(*t, c.word.size(), c.word.size()), c.word), c.images);
  }
  // The empty word: only the preserving suffix transducer relates it (to itself).
  EXPECT_EQ(imagesOf(relationOf(*suffixTransducer({"a"}, true), 0, 0), ""), (Images{""}));
  EXPECT_TRUE(imagesOf(relationOf(*suffixTransducer({"a"}, false), 0, 0), "").empty());
}

// ---------------------------------------------------------- whole relations

bool isSubsequence(const std::string& v, const std::string& u) {
  std::size_t k = 0;
  for (char c : u) {
    if (k < v.size() && v[k] == c) ++k;
  }
  return k == v.size();
}

// Tries each split of v: the first i characters must be u's prefix and the rest u's suffix. For
// example, u = "abc" and v = "ac" succeed at i = 1. Requiring v to be strictly shorter makes the
// deleted factor non-empty.
bool deletesOneFactor(const std::string& u, const std::string& v) {
  if (v.size() >= u.size()) return false;
  for (std::size_t i = 0; i <= v.size(); ++i) {
    if (u.compare(0, i, v, 0, i) == 0 && u.compare(u.size() - (v.size() - i), v.size() - i, v, i) == 0) return true;
  }
  return false;
}

TEST(StandardTransducers, RelationsOnShortWordsMatchTheirDefinitions) {
  using Definition = std::function<bool(const std::string&, const std::string&)>;
  struct Case {
    const char* name;
    Builder build;
    Definition altering;  // (u, v) related by the input-altering transducer
  };
  const std::vector<Case> cases{
      {"prefix", prefixTransducer,
       [](const std::string& u, const std::string& v) { return v.size() < u.size() && u.compare(0, v.size(), v) == 0; }},
      {"infix", infixTransducer,
       [](const std::string& u, const std::string& v) { return v.size() < u.size() && u.find(v) != std::string::npos; }},
      {"outfix", outfixTransducer, deletesOneFactor},
      {"hypercode", hypercodeTransducer,
       [](const std::string& u, const std::string& v) { return v.size() < u.size() && isSubsequence(v, u); }},
      {"suffix", suffixTransducer,
       [](const std::string& u, const std::string& v) {
         return v.size() < u.size() && u.compare(u.size() - v.size(), v.size(), v) == 0;
       }},
  };
  // The words over {a, b} up to length 4. oracle::text gives Epsilon for the empty word, so it is
  // mapped to "" to match relationOf.
  const auto words = oracle::allWords({"a", "b"}, 4);
  for (const Case& c : cases) {
    for (const bool preserving : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (preserving ? " preserving" : ""));
      Relation expected;
      for (const auto& uw : words) {
        for (const auto& vw : words) {
          const std::string u = oracle::text(uw) == Epsilon ? "" : oracle::text(uw);
          const std::string v = oracle::text(vw) == Epsilon ? "" : oracle::text(vw);
          bool related = c.altering(u, v);
          // Preserving adds the identity for every transducer except suffix, where it adds (u,
          // ""). Altering suffix already has (u, "") for non-empty u, so only ("", "") is new.
          if (preserving) related = related || (std::string(c.name) == "suffix" ? v.empty() : u == v);
          if (related) expected.emplace(u, v);
        }
      }
      EXPECT_EQ(relationOf(*c.build({"a", "b"}, preserving), 4, 4), expected);
    }
  }
}

// ------------------------------------------------------------ state layout

TEST(StandardTransducers, StatesFinalsAndAlphabets) {
  struct Case {
    const char* name;
    Builder build;
    std::vector<StateName> names;
    IndexSet finals;
    IndexSet preservingFinals;
  };
  const std::vector<Case> cases{
      {"prefix", prefixTransducer, {0, 1}, {1}, {0, 1}},
      {"suffix", suffixTransducer, {0, 1}, {1}, {0, 1}},
      {"infix", infixTransducer, {"0", "1", "2", "3", "4"}, {1, 2, 3}, {0, 1, 2, 3, 4}},
      {"outfix", outfixTransducer, {0, 1, 2}, {1, 2}, {0, 1, 2}},
      {"hypercode", hypercodeTransducer, {0, 1}, {1}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Infix names its states by strings, the others by integers. The preserving variants make
    // every state final.
    auto t = c.build({"a", "b"}, false);
    EXPECT_EQ(t->States(), c.names);
    EXPECT_EQ(t->Initial, (IndexSet{0}));
    EXPECT_EQ(t->Final, c.finals);
    EXPECT_EQ(t->Sigma, (SymbolSet{"a", "b"}));
    EXPECT_EQ(t->Output, (SymbolSet{"a", "b"}));
    EXPECT_EQ(c.build({"a", "b"}, true)->Final, c.preservingFinals);
    // With an empty alphabet, the state layout stays the same but no arcs are built.
    auto bare = c.build({}, false);
    EXPECT_EQ(bare->size(), c.names.size());
    EXPECT_EQ(bare->countTransitions(), 0u);
  }
}

// ------------------------------------------------------------- edit channel

TEST(EditChannel, OneErrorOverTwoSymbols) {
  // One error means exactly one deletion or one substitution. "aab" gives the deletions ab and aa,
  // and the substitutions bab, abb and aaa. There is no identity and no insertion.
  auto channel = createInputAlteringSIDTrans(1, {"a", "b"});
  const Relation r = relationOf(*channel, 3, 3);
  EXPECT_EQ(imagesOf(r, "aab"), (Images{"ab", "aa", "bab", "abb", "aaa"}));
  // Exactly one deletion or one substitution, on every short word.
  for (const auto& [u, v] : r) {
    bool oneEdit = false;
    if (v.size() + 1 == u.size()) {
      for (std::size_t i = 0; i < u.size(); ++i) oneEdit = oneEdit || u.substr(0, i) + u.substr(i + 1) == v;
    } else if (v.size() == u.size()) {
      std::size_t differences = 0;
      for (std::size_t i = 0; i < u.size(); ++i) differences += u[i] != v[i];
      oneEdit = differences == 1;
    }
    EXPECT_TRUE(oneEdit) << u << " -> " << v;
  }
  // For "ab": the deletions a and b, and the substitutions bb and aa.
  EXPECT_EQ(imagesOf(r, "ab"), (Images{"a", "b", "bb", "aa"}));
}

TEST(EditChannel, StateLayoutAndLimits) {
  // none is a default StateName. Every state except the start (0, none) is final, since the
  // channel must make at least one error.
  const StateName none;
  auto single = createInputAlteringSIDTrans(1, {"a", "b"});
  EXPECT_EQ(single->States(), (std::vector<StateName>{StateName::pair(0, none), StateName::pair(1, none),
                                                      StateName::pair(1, "a"), StateName::pair(1, "b")}));
  EXPECT_EQ(single->Final, (IndexSet{1, 2, 3}));

  auto channel = createInputAlteringSIDTrans(2, {"a", "b"});
  auto inserted = [](int errors, const char* symbol) { return StateName::tuple({errors, "inserted", symbol}); };
  EXPECT_EQ(channel->States(),
            (std::vector<StateName>{StateName::pair(0, none), StateName::pair(1, none), StateName::pair(1, "a"),
                                    StateName::pair(1, "b"), StateName::pair(2, none), StateName::pair(2, "a"),
                                    StateName::pair(2, "b"), inserted(1, "a"), inserted(1, "b"), inserted(2, "a"),
                                    inserted(2, "b")}));
  EXPECT_EQ(channel->Initial, (IndexSet{0}));
  EXPECT_EQ(channel->Final, (IndexSet{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // Two errors allow an insertion after a first error.
  const Relation r = relationOf(*channel, 2, 3);
  // With two errors, an insertion may follow a first error.
  EXPECT_EQ(imagesOf(r, "ab").count("bba"), 1u);  // substitute a, copy b, insert a
  // Zero errors is refused, and so is a count of 2^40.
  EXPECT_THROW(createInputAlteringSIDTrans(0, {"a"}), OrvexGeneralError);
  EXPECT_THROW(createInputAlteringSIDTrans(std::size_t{1} << 40, {"a", "b"}), OrvexGeneralError);
  // With no symbols, an error count of 3 gives 4 states.
  EXPECT_EQ(createInputAlteringSIDTrans(3, {})->size(), 4u);
}

// Levenshtein distance by the classic table.
std::size_t editDistance(const std::string& u, const std::string& v) {
  std::vector<std::size_t> row(v.size() + 1);
  for (std::size_t j = 0; j <= v.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= u.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= v.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (u[i - 1] == v[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[v.size()];
}

// Every pair of short words: related exactly at 1 .. n edit operations; the
// one-error channel deletes or substitutes but never inserts.
TEST(EditChannel, RelatesTheWordsAtOneToNEdits) {
  const auto words = oracle::allWords({"a", "b"}, 4);
  for (const std::size_t n : {1u, 2u, 3u}) {
    auto channel = createInputAlteringSIDTrans(n, {"a", "b"});
    for (const auto& uw : words) {
      for (const auto& vw : words) {
        const std::string u = oracle::text(uw);
        const std::string v = oracle::text(vw);
        // An empty symbol list stands for the empty word, so "" is used instead of its text.
        const std::size_t distance = editDistance(uw.empty() ? "" : u, vw.empty() ? "" : v);
        // With one error, an insertion is excluded by requiring the output to be no longer. From
        // two errors on, a single insertion also counts, as the last check shows.
        const bool expected = distance >= 1 && distance <= n && (n >= 2 || vw.size() <= uw.size());
        EXPECT_EQ(channel->evalWordP(std::make_pair(u, v)), expected) << "n = " << n << ": " << u << " -> " << v;
      }
    }
  }
  // A single insertion at the end, which two errors allow.
  EXPECT_TRUE(createInputAlteringSIDTrans(2, {"a", "b"})->evalWordP(std::pair<std::string, std::string>("aab", "aabb")));
}

// ----------------------------------------------------------------- channels

// Positions in which two words of one length differ; none for other lengths.
std::optional<std::size_t> substitutions(const std::string& u, const std::string& v) {
  if (u.size() != v.size()) return std::nullopt;
  std::size_t differ = 0;
  for (std::size_t i = 0; i < u.size(); ++i) differ += u[i] != v[i] ? 1 : 0;
  return differ;
}

TEST(Channels, RelationsOnShortWordsMatchTheirDefinitions) {
  using Definition = std::function<bool(const std::string&, const std::string&)>;
  struct Case {
    const char* name;
    std::shared_ptr<SFT> channel;
    Definition related;
  };
  const SymbolSet ab{"a", "b"};
  const std::vector<Case> cases{
      {"one substitution", oneSubstitutionTransducer(ab),
       [](const std::string& u, const std::string& v) { return substitutions(u, v).value_or(2) <= 1; }},
      {"no deletion", upToDeletionsTransducer(ab, 0), [](const std::string& u, const std::string& v) { return u == v; }},
      {"up to two deletions", upToDeletionsTransducer(ab, 2),
       [](const std::string& u, const std::string& v) { return u.size() <= v.size() + 2 && isSubsequence(v, u); }},
      {"any deletions", anyDeletionsTransducer(ab), [](const std::string& u, const std::string& v) { return isSubsequence(v, u); }},
  };
  const auto words = oracle::allWords({"a", "b"}, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Relation expected;
    for (const auto& uw : words) {
      for (const auto& vw : words) {
        const std::string u = oracle::text(uw) == Epsilon ? "" : oracle::text(uw);
        const std::string v = oracle::text(vw) == Epsilon ? "" : oracle::text(vw);
        if (c.related(u, v)) expected.emplace(u, v);
      }
    }
    EXPECT_EQ(relationOf(*c.channel, 4, 4), expected);
  }
}

}  // namespace
}  // namespace orvex
