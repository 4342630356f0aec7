// The standard property transducers: prefix, suffix, infix, outfix and
// hypercode transducers (input-altering, or input-preserving with the
// `preserving` flag) and the edit channel relating each word to the other
// words at 1 .. n deletions, insertions and substitutions.
//
// Each builder lays out a few fixed states and adds, for every symbol of the
// alphabet in its order, the transitions that copy (a/a), delete
// (a/Epsilon) or insert (Epsilon/a) that symbol.
// Tested by tests/library/transducers_standard_test.cpp.
#include "common/errors.h"
#include "common/symbols.h"
#include "transducers/transducers.h"

namespace orvex {

namespace {

// An SFT with integer-named states 0 .. count-1, state 0 initial, the given
// final states and both alphabets set to the alphabet.
std::shared_ptr<SFT> integerStates(const SymbolSet& alphabet, int count, std::initializer_list<std::size_t> finals) {
  auto t = std::make_shared<SFT>();
  for (int k = 0; k < count; ++k) t->addState(StateName(k));
  t->addInitial(0);
  t->setFinal(finals);
  t->setSigma(alphabet);
  t->setOutput(alphabet);
  return t;
}

// One per-symbol move of a builder: from state `from` to state `to`, reading
// a symbol and either copying it or writing nothing.
enum class Write { Copy, Nothing };
struct Move {
  std::size_t from;
  Write write;
  std::size_t to;
};

// Adds, for every symbol of the alphabet in its order, the moves in the
// order given.
void addMovesPerSymbol(SFT& t, const SymbolSet& alphabet, std::initializer_list<Move> moves) {
  for (const std::string& a : alphabet) {
    for (const Move& move : moves) t.addTransition(move.from, a, move.write == Write::Copy ? a : Epsilon, move.to);
  }
}

}  // namespace

std::shared_ptr<SFT> prefixTransducer(const SymbolSet& alphabet, bool preserving) {
  auto t = integerStates(alphabet, 2, {1});
  if (preserving) t->addFinal(0);
  addMovesPerSymbol(*t, alphabet, {{0, Write::Copy, 0}, {0, Write::Nothing, 1}, {1, Write::Nothing, 1}});
  return t;
}

std::shared_ptr<SFT> suffixTransducer(const SymbolSet& alphabet, bool preserving) {
  auto t = integerStates(alphabet, 2, {1});
  // Making the deleting state final adds (x, empty word), not the identity.
  if (preserving) t->addFinal(0);
  addMovesPerSymbol(*t, alphabet, {{0, Write::Nothing, 0}, {0, Write::Nothing, 1}, {1, Write::Copy, 1}});
  return t;
}

std::shared_ptr<SFT> infixTransducer(const SymbolSet& alphabet, bool preserving) {
  auto t = std::make_shared<SFT>();
  for (int k = 0; k < 5; ++k) t->addState();
  t->addInitial(0);
  if (preserving) {
    t->setFinal({0, 1, 2, 3, 4});
  } else {
    t->setFinal({1, 2, 3});
  }
  t->setSigma(alphabet);
  t->setOutput(alphabet);
  // 0 -> 1 deletes a non-empty prefix, 1 -> 2 copies the factor, 2 -> 3
  // deletes a suffix; 0 -> 4 -> 3 copies from the start and then deletes.
  addMovesPerSymbol(*t, alphabet,
                    {{0, Write::Nothing, 1}, {1, Write::Nothing, 1}, {1, Write::Copy, 2},
                     {2, Write::Copy, 2}, {2, Write::Nothing, 3}, {3, Write::Nothing, 3},
                     {0, Write::Copy, 4}, {4, Write::Copy, 4}, {4, Write::Nothing, 3}});
  return t;
}

std::shared_ptr<SFT> outfixTransducer(const SymbolSet& alphabet, bool preserving) {
  auto t = integerStates(alphabet, 3, {1, 2});
  if (preserving) t->addFinal(0);
  addMovesPerSymbol(*t, alphabet,
                    {{0, Write::Copy, 0}, {0, Write::Nothing, 1}, {1, Write::Nothing, 1},
                     {1, Write::Copy, 2}, {2, Write::Copy, 2}});
  return t;
}

std::shared_ptr<SFT> hypercodeTransducer(const SymbolSet& alphabet, bool preserving) {
  auto t = integerStates(alphabet, 2, {1});
  if (preserving) t->addFinal(0);
  addMovesPerSymbol(*t, alphabet,
                    {{0, Write::Copy, 0}, {0, Write::Nothing, 1}, {1, Write::Nothing, 1},
                     {1, Write::Copy, 1}});
  return t;
}

namespace {

// The channel has about 2 n |alphabet|^3 transitions; beyond this it would not
// fit in memory, so the request is refused before anything is built.
constexpr std::size_t kMaxChannelTransitions = std::size_t{1} << 24;

StateName channelState(std::size_t errors) { return StateName::pair(StateName(errors), StateName()); }
StateName channelState(std::size_t errors, const std::string& symbol) {
  return StateName::pair(StateName(errors), StateName(symbol));
}
StateName insertedState(std::size_t errors, const std::string& symbol) {
  return StateName::tuple({StateName(errors), StateName("inserted"), StateName(symbol)});
}

}  // namespace

// Input and output agree up to the first error, so a run copies their longest
// common prefix p in (0, none) and its first error makes them differ right
// after p: a substitution, or a deletion of s after which the next symbol
// written is not s (states (k, s)), or an insertion of s after which the next
// symbol read is not s (states (k, "inserted", s)). Later errors are free, so
// the runs relate exactly the pairs at 1 .. n edit operations, and never a word
// to itself. For n = 1 the channel only deletes and substitutes.
std::shared_ptr<SFT> createInputAlteringSIDTrans(std::size_t n, const SymbolSet& alphabet) {
  if (n == 0) throw OrvexGeneralError("The number of errors must be at least 1");
  const std::size_t k = alphabet.size();
  const std::size_t perLevel = 2 * k * k * k + 5 * k * k + 3 * k;
  if (perLevel != 0 && n > kMaxChannelTransitions / perLevel) {
    throw OrvexGeneralError("Too many errors for a channel transducer: " + std::to_string(n));
  }
  const bool insertions = n >= 2;
  auto t = std::make_shared<SFT>();
  t->setSigma(alphabet);
  t->setOutput(alphabet);
  // (e, none): e errors made; (e, s): e errors, a deletion of s not yet followed by output.
  const std::size_t start = t->addState(channelState(0));
  for (std::size_t e = 1; e <= n; ++e) {
    t->addFinal(t->addState(channelState(e)));
    for (const std::string& s : alphabet) t->addFinal(t->addState(channelState(e, s)));
  }
  // (e, "inserted", s): e errors, an insertion of s not yet followed by input.
  for (std::size_t e = 1; insertions && e <= n; ++e) {
    for (const std::string& s : alphabet) t->addFinal(t->addState(insertedState(e, s)));
  }
  t->addInitial(start);
  auto plain = [&](std::size_t e) { return t->stateIndex(channelState(e)); };
  auto after = [&](std::size_t e, const std::string& s) { return t->stateIndex(channelState(e, s)); };
  auto inserted = [&](std::size_t e, const std::string& s) { return t->stateIndex(insertedState(e, s)); };

  for (std::size_t e = 0; e <= n; ++e) {
    for (const std::string& a : alphabet) t->addTransition(plain(e), a, a, plain(e));
  }
  for (const std::string& s : alphabet) {
    t->addTransition(start, s, Epsilon, after(1, s));
    for (const std::string& u : alphabet) {
      if (u != s) t->addTransition(start, s, u, plain(1));
    }
  }
  for (std::size_t e = 2; e <= n; ++e) {
    for (const std::string& s : alphabet) {
      t->addTransition(plain(e - 1), s, Epsilon, plain(e));
      t->addTransition(plain(e - 1), Epsilon, s, plain(e));
      for (const std::string& u : alphabet) {
        t->addTransition(after(e - 1, s), u, Epsilon, after(e, s));
        if (u == s) continue;
        t->addTransition(plain(e - 1), s, u, plain(e));
        t->addTransition(after(e - 1, s), Epsilon, u, plain(e));
        for (const std::string& r : alphabet) t->addTransition(after(e - 1, s), r, u, plain(e));
      }
    }
  }
  // After a deletion of s, copying s again would give a second path to the
  // same result; only other symbols resume copying.
  for (std::size_t e = 1; e <= n; ++e) {
    for (const std::string& s : alphabet) {
      for (const std::string& u : alphabet) {
        if (u != s) t->addTransition(after(e, s), u, u, plain(e));
      }
    }
  }
  // A first error that inserts s; until a symbol other than s is read,
  // further errors can only be insertions.
  if (insertions) {
    for (const std::string& s : alphabet) t->addTransition(start, Epsilon, s, inserted(1, s));
    for (std::size_t e = 1; e <= n; ++e) {
      for (const std::string& s : alphabet) {
        for (const std::string& r : alphabet) {
          if (e < n) t->addTransition(inserted(e, s), Epsilon, r, inserted(e + 1, s));
          if (r == s) continue;
          t->addTransition(inserted(e, s), r, r, plain(e));
          if (e == n) continue;
          t->addTransition(inserted(e, s), r, Epsilon, plain(e + 1));
          for (const std::string& q : alphabet) {
            if (q != r) t->addTransition(inserted(e, s), r, q, plain(e + 1));
          }
        }
      }
    }
  }
  return t;
}

}  // namespace orvex
