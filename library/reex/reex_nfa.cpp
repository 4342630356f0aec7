// Automata of expressions: the choice of construction (toNFA, nfaPD), the
// graph construction nfaPDDAG, and the direct construction nfaPDNaive, which
// explores the expression's own derivatives with a stack and names each state
// by the rendering of its derivative. The direct construction knows the linear
// forms of the constants and atoms only; it is the default for @empty_set,
// @sigmaS and @sigmaP alone. Tested by tests/library/reex_pd_test.cpp.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/budget.h"
#include "common/errors.h"
#include "fa/nfa.h"
#include "reex/reex.h"
#include "reex/reex_pd.h"

namespace orvex {

namespace {

// The derivatives of one symbol, as expressions.
using NaiveLinearForm = std::vector<std::pair<std::string, std::vector<RegExpPtr>>>;

NaiveLinearForm naiveLinearForm(const RegExp& e, WorkTicker& ticker) {
  NaiveLinearForm form;
  switch (e.kind()) {
    case RegExpKind::Epsilon:
    case RegExpKind::EmptySet:
      return form;
    case RegExpKind::Atom:
      form.push_back({e.val(), {std::make_shared<CEpsilon>(e.Sigma())}});
      return form;
    case RegExpKind::SigmaS:
    case RegExpKind::SigmaP:
      // Every symbol leads to all words over the same alphabet.
      if (e.Sigma()) {
        for (const std::string& symbol : *e.Sigma()) {
          ticker.tick();
          form.push_back({symbol, {std::make_shared<CSigmaS>(e.Sigma())}});
        }
      }
      return form;
    default:
      throw regexpInvalidMethod();
  }
}

bool isLoneSigmaOrEmpty(const RegExp& e) {
  return e.kind() == RegExpKind::EmptySet || e.kind() == RegExpKind::SigmaS || e.kind() == RegExpKind::SigmaP;
}

}  // namespace

std::shared_ptr<NFA> RegExp::toNFA(const std::string& nfa_method) const {
  if (nfa_method == "nfaPD") return nfaPD();
  if (nfa_method == "nfaPDDAG") return nfaPDDAG();
  if (nfa_method == "nfaPDNaive") return nfaPDNaive();
  throw regexpInvalidMethod();
}

std::shared_ptr<NFA> RegExp::nfaPD(const std::optional<std::string>& pdmethod) const {
  const std::string method = pdmethod.value_or(isLoneSigmaOrEmpty(*this) ? "nfaPDNaive" : "nfaPDDAG");
  if (method == "nfaPDDAG") return nfaPDDAG();
  if (method == "nfaPDNaive") return nfaPDNaive();
  throw regexpInvalidMethod();
}

std::shared_ptr<NFA> RegExp::nfaPDDAG() const { return DAG(*this).NFA(); }

std::shared_ptr<NFA> RegExp::nfaPDNaive() const {
  auto nfa = std::make_shared<NFA>();
  if (Sigma()) nfa->setSigma(*Sigma());
  struct Pending {
    const RegExp* e;
    RegExpPtr keep;  // owns derivatives made here
    std::size_t state;
  };
  // Each state is pushed once, when it is made, so the stack stays below the
  // number of states.
  std::vector<Pending> stack{{this, nullptr, nfa->addState(StateName(str()))}};
  nfa->addInitial(0);
  WorkTicker ticker;
  while (!stack.empty()) {
    const Pending item = std::move(stack.back());
    stack.pop_back();
    for (const auto& [symbol, derivatives] : naiveLinearForm(*item.e, ticker)) {
      nfa->addSigma(symbol);
      for (const RegExpPtr& derivative : derivatives) {
        ticker.tick();
        const StateName name(derivative->str());
        std::optional<std::size_t> target = nfa->findState(name);
        if (!target) {
          target = nfa->addState(name);
          stack.push_back({derivative.get(), derivative, *target});
        }
        nfa->addTransition(item.state, symbol, *target);
      }
    }
    if (item.e->ewp()) nfa->addFinal(item.state);
  }
  nfa->epsilon_transitions = NFA::EpsilonFlag::Free;
  return nfa;
}

}  // namespace orvex
