// The decision searches.
//
// Restricted relation (input-altering and input-preserving properties):
// tuples (input state, transducer state, output state, delay). A transducer
// arc a/b moves the input state on a and the output state on b (an Epsilon
// label leaves its side where it is); the delay, kept only when the two words
// must differ, compares what the input and the output tapes hold so far.
// Shared output (error correction): tuples (first word's state, first run,
// second run, second word's state, delay). Either run may move alone on an
// arc that writes nothing; otherwise both move together on arcs writing the
// same symbol, so the two runs always agree on the output written so far.
// A tuple and its mirror image (the runs exchanged) are one tuple, and a
// tuple whose words are still equal is dropped when its two runs can no
// longer come to read different words (diverging_runs.h); when the runs read
// their words in step, the two word states must accept words of one length
// that differ in no more positions than the runs can make them differ
// (position_symbols.h).
// Factorizations (uniquely decodable codes): tuples (first parse, second
// parse, diverged), where a parse is an automaton state or "between factors";
// both parses read the same symbol, each either staying inside its factor or
// ending it at a final state.
// Tested by tests/library/decide_test.cpp.
#include "decide/searches.h"

#include <algorithm>
#include <numeric>

#include "common/budget.h"
#include "common/symbols.h"
#include "decide/compiled.h"
#include "decide/delays.h"
#include "decide/diverging_runs.h"
#include "decide/label_join.h"
#include "decide/length_bounds.h"
#include "decide/live_pairs.h"
#include "decide/operands.h"
#include "decide/output_listing.h"
#include "decide/position_symbols.h"
#include "decide/search_space.h"
#include "decide/two_orders.h"

namespace orvex::decide {

namespace {

using AutomatonArc = CompiledAutomaton::Arc;
using TransducerArcs = std::span<const CompiledTransducer::Arc>;

// The states one side of a tuple can move to on a tape label: itself on
// Epsilon, its targets on the label otherwise.
class Step {
 public:
  Step(const CompiledAutomaton& a, std::uint32_t state, std::uint32_t label)
      : stays_(label == SymbolTable::kEpsilon), stay_(state) {
    if (!stays_) arcs_ = a.on(state, label);
  }
  template <typename F>
  void forEach(F&& f) const {
    if (stays_) {
      f(stay_);
      return;
    }
    for (const AutomatonArc& arc : arcs_) f(arc.target);
  }
  bool empty() const { return !stays_ && arcs_.empty(); }

 private:
  bool stays_;                          // an Epsilon label: the side stays where it is
  std::uint32_t stay_;                  // the state it stays in
  std::span<const AutomatonArc> arcs_;  // otherwise its arcs on the label
};

// A word spelled by symbol ids, as a witness text (Epsilon when empty).
class WordText {
 public:
  explicit WordText(const SymbolTable& symbols) : symbols_(symbols) {}
  void add(std::uint32_t symbol) {
    if (symbol != SymbolTable::kEpsilon) text_ += symbols_.text(symbol);
  }
  std::string text() const { return text_.empty() ? Epsilon : text_; }
  bool empty() const { return text_.empty(); }
  void clear() { text_.clear(); }

 private:
  const SymbolTable& symbols_;
  std::string text_;
};

// ------------------------------------------------------- restricted relation

// The search shared by the input-altering and input-preserving tests;
// `different` asks for u != x.
WitnessPair restrictedRelationW(Operands& ops, bool different) {
  const CompiledAutomaton& a = ops.automaton;
  const CompiledAutomaton& b = ops.outputs;
  const CompiledTransducer& tr = ops.transducer;
  if (a.size() == 0 || b.size() == 0) return WitnessPair{};
  const LivePairs& liveIn = ops.live(Tape::Input);
  const LivePairs& liveOut = ops.live(Tape::Output);
  const std::vector<LengthRange> inputLengths = remainingLengths(a);
  const std::vector<LengthRange> outputLengths = &a == &b ? inputLengths : remainingLengths(b);
  const std::vector<LengthRange> shifts = lengthShifts(tr);
  ops.charge.add((inputLengths.size() + outputLengths.size() + shifts.size()) * sizeof(LengthRange));
  // Whether the tuple may still lead to acceptance.
  const auto promising = [&](std::uint32_t p, std::uint32_t t, std::uint32_t q) {
    return liveOut.live(t, q) && lengthsAgree(inputLengths[p], shifts[t], outputLengths[q]);
  };
  const std::optional<std::size_t> longestIn = longestWord(a, inputLengths);
  const std::optional<std::size_t> longestOut = longestWord(b, outputLengths);
  Delays delays(ops.charge, longestIn && longestOut ? std::optional(std::max(*longestIn, *longestOut)) : std::nullopt);
  SearchSpace<4> space(ops.charge);  // (input state, transducer state, output state, delay)
  TwoOrders order(ops.charge);
  std::uint32_t found = kNoParent;  // the accepting tuple of the witness, once found
  // Records a tuple unless known; the first accepting one ends the search.
  const auto discover = [&](const SearchSpace<4>::Tuple& tuple, std::uint32_t parent, Move move) {
    if (found != kNoParent || !space.insert(tuple, parent, move)) return;
    const std::uint32_t index = static_cast<std::uint32_t>(space.size() - 1);
    order.discovered(index);
    const auto [p, t, q, d] = tuple;
    if (tr.final[t] && a.final[p] && b.final[q] && (!different || d != Delays::kEqual)) found = index;
  };

  for (std::uint32_t t0 : tr.initial) {
    for (std::uint32_t p0 : a.initial) {
      if (!liveIn.live(t0, p0)) continue;
      for (std::uint32_t q0 : b.initial) {
        if (promising(p0, t0, q0)) discover({p0, t0, q0, Delays::kEqual}, kNoParent, Move{});
      }
    }
  }
  WorkTicker ticker;
  while (found == kNoParent) {
    const std::uint32_t head = order.next(space.size());
    if (head == TwoOrders::kNone) return WitnessPair{};
    const auto [p, t, q, d] = space.tuple(head);
    for (std::uint32_t k = tr.rowStart[t]; k < tr.rowStart[t + 1]; ++k) {
      ticker.tick();
      const CompiledTransducer::Arc& arc = tr.arcs[k];
      const Step inputs(a, p, arc.input);
      if (inputs.empty()) continue;
      const Step outputs(b, q, arc.output);
      if (outputs.empty()) continue;
      const std::uint32_t delay = different ? delays.after(d, arc.input, arc.output) : Delays::kEqual;
      inputs.forEach([&](std::uint32_t p2) {
        if (!liveIn.live(arc.target, p2)) return;
        outputs.forEach([&](std::uint32_t q2) {
          ticker.tick();
          if (promising(p2, arc.target, q2)) discover({p2, arc.target, q2, delay}, head, Move{k, 0});
        });
      });
    }
  }
  WordText input(ops.symbols), output(ops.symbols);
  for (const Move& move : space.pathTo(found)) {
    input.add(tr.arcs[move.first].input);
    output.add(tr.arcs[move.first].output);
  }
  return WitnessPair{input.text(), output.text()};
}

// ------------------------------------------------------------ shared output

constexpr std::uint32_t kStill = 0x7fffffff;    // a run that does not move in a step
constexpr std::uint32_t kSwapped = 0x80000000;  // in a move's first part: the runs exchanged roles

// Arc numbers of each transducer row ordered by output label, for the joint
// moves of the two runs.
std::vector<std::uint32_t> arcsByOutput(const CompiledTransducer& tr) {
  std::vector<std::uint32_t> order(tr.arcs.size());
  std::iota(order.begin(), order.end(), 0u);
  for (std::uint32_t s = 0; s < tr.size(); ++s) {
    std::stable_sort(order.begin() + tr.rowStart[s], order.begin() + tr.rowStart[s + 1],
                     [&](std::uint32_t x, std::uint32_t y) { return tr.arcs[x].output < tr.arcs[y].output; });
  }
  return order;
}

class SharedOutputSearch {
 public:
  static constexpr int kHeadsPerBatch = 32;  // expansions whose proposals are settled together

  explicit SharedOutputSearch(Operands& ops)
      : ops_(ops),
        liveIn_(ops_.live(Tape::Input)),
        diverging_(ops_.transducer, ops_.charge),
        positions_(ops_.automaton, ops_.charge),
        lengths_(remainingLengths(ops_.automaton)),
        shifts_(lengthShifts(ops_.transducer)),
        byOutput_(arcsByOutput(ops_.transducer)),
        delays_(ops_.charge, longestWord(ops_.automaton, lengths_)),
        space_(ops_.charge),
        order_(ops_.charge) {
    // Arc numbers share their move parts with kStill and kSwapped.
    if (ops_.transducer.arcs.size() >= kStill) throw MemoryBudgetExceeded();
  }

  WitnessTriple run() {
    const CompiledAutomaton& a = ops_.automaton;
    const CompiledTransducer& tr = ops_.transducer;
    for (std::uint32_t t1 : tr.initial) {
      for (std::uint32_t t2 : tr.initial) {
        for (std::uint32_t p1 : a.initial) {
          for (std::uint32_t p2 : a.initial) {
            if (promising(p1, t1, t2, p2)) discover({p1, t1, t2, p2, Delays::kEqual}, kNoParent, Move{});
          }
        }
      }
    }
    settle();
    while (found_ == kNoParent) {
      bool exhausted = false;
      for (int k = 0; k < kHeadsPerBatch && !exhausted; ++k) {
        const std::uint32_t head = order_.next(space_.size());
        exhausted = head == TwoOrders::kNone;
        if (exhausted) break;
        expandAlone(head, /*firstRun=*/true);
        expandAlone(head, /*firstRun=*/false);
        expandTogether(head);
      }
      if (exhausted && proposed_.empty()) break;
      settle();
    }
    return found_ == kNoParent ? WitnessTriple{} : witness(found_);
  }

 private:
  // One run moves on an arc that writes nothing; the other stays.
  void expandAlone(std::uint32_t head, bool firstRun) {
    // Named copies: the lambdas below capture them, which bindings cannot be.
    const auto tuple = space_.tuple(head);
    const std::uint32_t p1 = tuple[0], t1 = tuple[1], t2 = tuple[2], p2 = tuple[3], d = tuple[4];
    const CompiledTransducer& tr = ops_.transducer;
    const std::uint32_t t = firstRun ? t1 : t2;
    const std::uint32_t p = firstRun ? p1 : p2;
    for (std::uint32_t k = tr.rowStart[t]; k < tr.rowStart[t + 1]; ++k) {
      ticker_.tick();
      const CompiledTransducer::Arc& arc = tr.arcs[k];
      if (arc.output != SymbolTable::kEpsilon) continue;
      const std::uint32_t delay = firstRun ? delays_.after(d, arc.input, 0) : delays_.after(d, 0, arc.input);
      Step(ops_.automaton, p, arc.input).forEach([&](std::uint32_t next) {
        if (firstRun) {
          if (promising(next, arc.target, t2, p2)) discover({next, arc.target, t2, p2, delay}, head, Move{k, kStill});
        } else {
          if (promising(p1, t1, arc.target, next)) discover({p1, t1, arc.target, next, delay}, head, Move{kStill, k});
        }
      });
    }
  }

  // Both runs move on arcs writing the same symbol.
  void expandTogether(std::uint32_t head) {
    const auto tuple = space_.tuple(head);  // named parts: the lambda below captures them
    const std::uint32_t p1 = tuple[0], t1 = tuple[1], t2 = tuple[2], p2 = tuple[3], d = tuple[4];
    const CompiledTransducer& tr = ops_.transducer;
    const std::uint32_t* x = byOutput_.data() + tr.rowStart[t1];
    const std::uint32_t* xEnd = byOutput_.data() + tr.rowStart[t1 + 1];
    const std::uint32_t* y = byOutput_.data() + tr.rowStart[t2];
    const std::uint32_t* yEnd = byOutput_.data() + tr.rowStart[t2 + 1];
    ticker_.tick(static_cast<std::size_t>((xEnd - x) + (yEnd - y)));  // the merge's own steps
    const auto output = [&](std::uint32_t k) { return tr.arcs[k].output; };
    forEachLabelMatch(x, xEnd, y, yEnd, output, output, [&](std::uint32_t k1, std::uint32_t k2) {
      // Arcs writing nothing move alone (expandAlone), never together.
      if (tr.arcs[k1].output != SymbolTable::kEpsilon) moveBoth(head, k1, k2, p1, p2, d);
    });
  }

  void moveBoth(std::uint32_t head, std::uint32_t k1, std::uint32_t k2, std::uint32_t p1, std::uint32_t p2,
                std::uint32_t d) {
    const CompiledTransducer& tr = ops_.transducer;
    const CompiledTransducer::Arc& arc1 = tr.arcs[k1];
    const CompiledTransducer::Arc& arc2 = tr.arcs[k2];
    ticker_.tick();
    const Step first(ops_.automaton, p1, arc1.input);
    const Step second(ops_.automaton, p2, arc2.input);
    if (first.empty() || second.empty()) return;
    const std::uint32_t delay = delays_.after(d, arc1.input, arc2.input);
    first.forEach([&](std::uint32_t n1) {
      if (!liveIn_.live(arc1.target, n1)) return;
      second.forEach([&](std::uint32_t n2) {
        ticker_.tick();
        if (promising(n1, arc1.target, arc2.target, n2)) {
          discover({n1, arc1.target, arc2.target, n2, delay}, head, Move{k1, k2});
        }
      });
    });
  }

  // Proposes a tuple reached by one expansion. A tuple and its mirror image
  // (the two runs exchanged) lead to the same witnesses, so only the smaller
  // of the two is kept, and the move says when the runs exchanged their
  // roles. The tuples an expansion proposes are recorded together by settle,
  // in the order proposed, after their table slots were prefetched: the
  // visited set is far larger than the caches, and its misses overlap then.
  void discover(const SearchSpace<5>::Tuple& tuple, std::uint32_t parent, Move move) {
    const auto [p1, t1, t2, p2, d] = tuple;
    if (d == Delays::kEqual && !diverging_.diverging(t1, t2)) return;  // the words can no longer differ
    // Words read in step from here: their rests differ in few positions.
    const unsigned most = diverging_.mostDifferences(t1, t2);
    if ((d == Delays::kEqual || d == Delays::kDiverged) && most != DivergingRuns::kUnbounded &&
        !positions_.mayDifferIn(p1, p2, lengths_[p1], lengths_[p2], most)) {
      return;
    }
    const SearchSpace<5>::Tuple mirror{p2, t2, t1, p1, delays_.mirrored(d)};
    const bool swap = mirror < tuple;
    if (swap) move.first |= kSwapped;
    proposed_.push_back(Proposal{swap ? mirror : tuple, parent, move});
    space_.prefetch(proposed_.back().tuple);
  }

  // Records the proposed tuples that are new; the first accepting one with
  // two different words ends the search.
  void settle() {
    const CompiledTransducer& tr = ops_.transducer;
    const CompiledAutomaton& a = ops_.automaton;
    for (const Proposal& proposal : proposed_) {
      if (found_ != kNoParent) break;
      if (!space_.insert(proposal.tuple, proposal.parent, proposal.move)) continue;
      const std::uint32_t index = static_cast<std::uint32_t>(space_.size() - 1);
      order_.discovered(index);
      const auto [p1, t1, t2, p2, d] = proposal.tuple;
      if (tr.final[t1] && tr.final[t2] && a.final[p1] && a.final[p2] && d != Delays::kEqual) found_ = index;
    }
    proposed_.clear();
  }

  WitnessTriple witness(std::uint32_t head) const {
    const CompiledTransducer& tr = ops_.transducer;
    WordText output(ops_.symbols), first(ops_.symbols), second(ops_.symbols);
    bool exchanged = false;  // whether the tuple's first run reads the second word
    for (const Move& move : space_.pathTo(head)) {
      const std::uint32_t k1 = move.first & ~kSwapped;
      const std::uint32_t ofFirst = exchanged ? move.second : k1;
      const std::uint32_t ofSecond = exchanged ? k1 : move.second;
      if (ofFirst != kStill) first.add(tr.arcs[ofFirst].input);
      if (ofSecond != kStill) second.add(tr.arcs[ofSecond].input);
      // A joint move writes its symbol once; a lone move writes nothing.
      if (ofFirst != kStill && ofSecond != kStill) output.add(tr.arcs[ofFirst].output);
      if (move.first & kSwapped) exchanged = !exchanged;
    }
    return WitnessTriple{output.text(), first.text(), second.text()};
  }

  // Whether the tuple may still lead to acceptance.
  bool promising(std::uint32_t p1, std::uint32_t t1, std::uint32_t t2, std::uint32_t p2) const {
    return liveIn_.live(t1, p1) && liveIn_.live(t2, p2) &&
           commonOutputLengthP(lengths_[p1], shifts_[t1], shifts_[t2], lengths_[p2]);
  }

  Operands& ops_;
  const LivePairs& liveIn_;             // (run state, word state) pairs that can still accept
  DivergingRuns diverging_;             // run-state pairs whose equal words can still come apart
  PositionSymbols positions_;           // symbols of the words from each word state, by position
  std::vector<LengthRange> lengths_;    // word state -> lengths still to read
  std::vector<LengthRange> shifts_;     // run state -> |input| - |output| to acceptance
  std::vector<std::uint32_t> byOutput_;  // arc numbers of each row by output label
  Delays delays_;                       // between the two words read
  SearchSpace<5> space_;                // (p1, t1, t2, p2, delay)
  TwoOrders order_;                     // which tuple of space_ to expand next
  std::uint32_t found_ = kNoParent;     // the accepting tuple of the witness, once found
  WorkTicker ticker_;

  struct Proposal {
    SearchSpace<5>::Tuple tuple;  // in its kept (smaller) orientation
    std::uint32_t parent;
    Move move;
  };
  // Tuples proposed by the expansion under way; at most the pairs of arcs of
  // two transducer states times the targets of two automaton states, and
  // emptied after each expansion.
  std::vector<Proposal> proposed_;
};

// ----------------------------------------------------------- factorizations

class FactorizationSearch {
 public:
  explicit FactorizationSearch(const FA& language)
      : automaton_(compileLanguage(language, symbols_, charge_)),
        between_(static_cast<std::uint32_t>(automaton_.size())),
        space_(charge_) {
    for (std::uint32_t i : automaton_.initial) {
      const auto row = automaton_.row(i);
      startRow_.insert(startRow_.end(), row.begin(), row.end());
    }
    std::sort(startRow_.begin(), startRow_.end(), [](const AutomatonArc& x, const AutomatonArc& y) {
      return x.symbol != y.symbol ? x.symbol < y.symbol : x.target < y.target;
    });
  }

  TwoFactorizations run() {
    for (std::uint32_t i : automaton_.initial) {
      if (automaton_.final[i]) return TwoFactorizations{{Epsilon}, {Epsilon, Epsilon}};
    }
    if (automaton_.size() == 0) return {};
    space_.insert({between_, between_, 0}, kNoParent, Move{});
    for (std::uint32_t head = 0; head < space_.size(); ++head) {
      const auto [s1, s2, diverged] = space_.tuple(head);
      if (s1 == between_ && s2 == between_ && diverged) return witness(head);
      expand(head, s1, s2, diverged);
    }
    return {};
  }

 private:
  std::span<const AutomatonArc> rowOf(std::uint32_t s) const {
    return s == between_ ? std::span<const AutomatonArc>(startRow_) : automaton_.row(s);
  }

  // Both parses read one symbol; each stays inside its factor or, at a final
  // state, ends it. Move: (symbol, whether each parse ended a factor).
  void expand(std::uint32_t head, std::uint32_t s1, std::uint32_t s2, std::uint32_t diverged) {
    const auto row1 = rowOf(s1);
    const auto row2 = rowOf(s2);
    ticker_.tick(row1.size() + row2.size());  // the merge's own steps
    const auto symbol = [](const AutomatonArc& arc) { return arc.symbol; };
    forEachLabelMatch(row1.begin(), row1.end(), row2.begin(), row2.end(), symbol, symbol,
                      [&](const AutomatonArc& x, const AutomatonArc& y) {
                        ticker_.tick();
                        for (std::uint32_t end1 = 0; end1 <= (automaton_.final[x.target] ? 1u : 0u); ++end1) {
                          for (std::uint32_t end2 = 0; end2 <= (automaton_.final[y.target] ? 1u : 0u); ++end2) {
                            const std::uint32_t n1 = end1 ? between_ : x.target;
                            const std::uint32_t n2 = end2 ? between_ : y.target;
                            const std::uint32_t split = (diverged || end1 != end2) ? 1 : 0;
                            space_.insert({n1, n2, split}, head, Move{x.symbol, end1 | (end2 << 1)});
                          }
                        }
                      });
  }

  TwoFactorizations witness(std::uint32_t head) const {
    TwoFactorizations out;
    WordText first(symbols_), second(symbols_);
    for (const Move& move : space_.pathTo(head)) {
      first.add(move.first);
      second.add(move.first);
      if (move.second & 1) {
        out.first.push_back(first.text());
        first.clear();
      }
      if (move.second & 2) {
        out.second.push_back(second.text());
        second.clear();
      }
    }
    return out;
  }

  MemoryCharge charge_;
  SymbolTable symbols_;
  CompiledAutomaton automaton_;
  std::uint32_t between_;                 // the parse state "between two factors"
  std::vector<AutomatonArc> startRow_;    // arcs of every initial state, taken between factors
  SearchSpace<3> space_;                  // (first parse, second parse, diverged)
  WorkTicker ticker_;
};

// The answer of the output listing on a deterministic language, or nothing
// when the listing does not apply.
std::optional<WitnessTriple> sharedOutputByListingW(const CompiledTransducer& channel,
                                                    const CompiledAutomaton& language, const SymbolTable& symbols) {
  if (!deterministicP(language)) return std::nullopt;  // one word could be listed many times
  const auto listed = sharedOutputByListing(channel, language);
  if (!listed) return std::nullopt;
  if (!listed->violation) return WitnessTriple{};
  const auto spell = [&](const std::vector<std::uint32_t>& word) {
    WordText text(symbols);
    for (std::uint32_t symbol : word) text.add(symbol);
    return text.text();
  };
  const SharedOutputWords& words = *listed->violation;
  return WitnessTriple{spell(words.output), spell(words.first), spell(words.second)};
}

}  // namespace

WitnessPair relatedPairW(const SFT& transducer, const FA& language) {
  Operands ops(transducer, language);
  return restrictedRelationW(ops, false);
}

WitnessPair relatedPairW(Operands& ops) { return restrictedRelationW(ops, false); }

WitnessPair relatedPairW(const SFT& transducer, const FA& inputs, const FA& outputs) {
  Operands ops(transducer, inputs, outputs);
  return restrictedRelationW(ops, false);
}

std::optional<WitnessPair> differentPairW(const SFT& transducer, const FA& language) {
  try {
    Operands ops(transducer, language);
    return restrictedRelationW(ops, true);
  } catch (const DelayTooLong&) {
    return std::nullopt;
  }
}

std::optional<WitnessTriple> sharedOutputW(const SFT& transducer, const FA& language) {
  try {
    // A list of words usually comes deterministic: listed as it stands, it
    // needs no minimal form.
    bool listingTried = false;
    {
      MemoryCharge charge;
      SymbolTable symbols;
      const CompiledAutomaton trimmed = compileTrimmedLanguage(language, symbols, charge);
      if (deterministicP(trimmed)) {
        listingTried = true;
        const CompiledTransducer channel = compileTransducer(transducer, symbols, charge);
        if (auto answer = sharedOutputByListingW(channel, trimmed, symbols)) return answer;
      }
    }
    Operands ops(transducer, language);
    if (!listingTried) {
      if (auto answer = sharedOutputByListingW(ops.transducer, ops.automaton, ops.symbols)) return answer;
    }
    return SharedOutputSearch(ops).run();
  } catch (const DelayTooLong&) {
    return std::nullopt;
  }
}

TwoFactorizations twoFactorizationsW(const FA& language) { return FactorizationSearch(language).run(); }

}  // namespace orvex::decide
