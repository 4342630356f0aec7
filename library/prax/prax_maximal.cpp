// The randomized maximality and universality tests and their indices.
//
// The maximality test checks each of the sampler's n_tries draws by a
// membership search of that word against L, T(L) and T^-1(L) on the compiled
// forms (decide/coverage.h) and stops at the first word outside all three.
// The indices build the coverage automaton once from two images and two
// unions, with no determinization, and share the work of common prefixes
// across draws (prax_maximal_membership.h). For error correction the clash
// relation T;T^-1 is symmetric, so one image of it serves both directions.
// A request's test of an input-altering property keeps the operands its
// satisfaction search compiled for the coverage. Randomness comes from the
// sampler, which uses the thread's generator.
// Tested by tests/library/prax_maximal_test.cpp.
#include "prax/prax_maximal.h"

#include "codes/codes_internal.h"
#include "common/budget.h"
#include "decide/coverage.h"
#include "decide/searches.h"
#include "prax/prax_maximal_membership.h"

namespace orvex {

std::shared_ptr<NFA> coverageAutomaton(const SFT& transducer, const std::shared_ptr<FA>& automaton) {
  const std::shared_ptr<NFA> image = transducer.runOnNFA(automaton);
  const std::shared_ptr<NFA> inverseImage = transducer.inverse()->runOnNFA(automaton);
  return image->disj(inverseImage)->disj(automaton);
}

std::shared_ptr<NFA> coverageAutomaton(const IPTProp& prop, const std::shared_ptr<FA>& automaton) {
  const std::shared_ptr<SFT> channel = prop.standardAut();
  if (dynamic_cast<const ErrCorrectProp*>(&prop) == nullptr) return coverageAutomaton(*channel, automaton);
  // Two words clash when the channel can turn both into one word.
  const std::shared_ptr<SFT> clash = channel->composition(channel->inverse());
  return clash->runOnNFA(automaton)->disj(automaton);
}

std::optional<Word> prax_univ_nfa(GenWordDis& g, const FA& a, [[maybe_unused]] bool debug) {
  const std::int64_t draws = g.prax_parameters().first;
  MembershipTester membership(a);
  for (std::int64_t i = 0; i < draws; ++i) {
    std::optional<Word> word = g.next();
    if (word && !membership.acceptsP(word->data)) return word;
  }
  return std::nullopt;
}

namespace {

// The first of the sampler's draws outside the coverage, each checked by a
// membership search on the compiled language and relation: no coverage
// automaton is built, so a test costs the input and the draws.
std::optional<Word> firstUncovered(GenWordDis& g, decide::CoverageMembership& coverage) {
  // Over no symbols the only word is the empty one, which the sampler never
  // draws: it is tested instead, so the answer is not a yes untested.
  if (g.sigma().empty()) return coverage.coversP({}) ? std::nullopt : std::optional<Word>(Word());
  const std::int64_t draws = g.prax_parameters().first;
  WorkTicker ticker;
  for (std::int64_t i = 0; i < draws; ++i) {
    std::optional<Word> word = g.next();
    ticker.tick(word ? word->data.size() + 1 : 1);
    reportDraws(static_cast<std::uint64_t>(i) + 1, static_cast<std::uint64_t>(draws));
    if (word && !coverage.coversP(word->data)) return word;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Word> prax_maximal_nfa(GenWordDis& g, const std::shared_ptr<FA>& a, const SFT& transducer,
                                     [[maybe_unused]] bool debug) {
  decide::CoverageMembership coverage(transducer, *a);
  return firstUncovered(g, coverage);
}

double unive_index(GenWordDis& g, const FA& aut) {
  const std::int64_t draws = g.prax_parameters().first;
  MembershipTester membership(aut);
  std::int64_t accepted = 0;
  for (std::int64_t i = 0; i < draws; ++i) {
    const std::optional<Word> word = g.next();
    if (!word || membership.acceptsP(word->data)) ++accepted;
  }
  return static_cast<double>(accepted) / static_cast<double>(draws);
}

double maximality_index(GenWordDis& g, const std::shared_ptr<FA>& aut, const SFT& transducer) {
  return unive_index(g, *coverageAutomaton(transducer, aut));
}

std::optional<Word> prax_maximal_nfa(GenWordDis& g, const std::shared_ptr<FA>& a, const IPTProp& prop,
                                     [[maybe_unused]] bool debug) {
  const std::shared_ptr<SFT> channel = prop.standardAut();
  if (dynamic_cast<const ErrCorrectProp*>(&prop) == nullptr) return prax_maximal_nfa(g, a, *channel);
  // Two words clash when the channel can turn both into one word: a relation
  // that is its own inverse.
  decide::CoverageMembership coverage(*channel->composition(channel->inverse()), *a, true);
  return firstUncovered(g, coverage);
}

ApproximateMaximalityTest::ApproximateMaximalityTest(const IPTProp& property, std::shared_ptr<FA> language)
    : property_(property), language_(std::move(language)) {}

Violation ApproximateMaximalityTest::notSatisfiesW() {
  if (!inputAlteringP(property_)) return property_.notSatisfiesW(language_);
  // The search of IATProp::notSatisfiesW, on operands kept for the draws.
  operands_ = std::make_shared<decide::Operands>(*property_.standardAut(), detail::checkedLanguage(language_));
  return decide::relatedPairW(*operands_);
}

std::optional<Word> ApproximateMaximalityTest::firstUncoveredW(GenWordDis& g) {
  if (!operands_) return prax_maximal_nfa(g, language_, property_);
  decide::CoverageMembership coverage(operands_, *language_);
  return firstUncovered(g, coverage);
}

double maximality_index(GenWordDis& g, const std::shared_ptr<FA>& aut, const IPTProp& prop) {
  return unive_index(g, *coverageAutomaton(prop, aut));
}

}  // namespace orvex
