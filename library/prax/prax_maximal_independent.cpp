// minI: a language independent for an input-altering transducer, built from
// the complement of the words the transducer relates to a given language.
//
// With tt = T united with its inverse, b is the complement of the trimmed
// image of a under tt (inside a universe when one is given); the result drops
// from b every word that T relates from a word of b, leaving no two words
// related by T. Each step is a product and a determinization.
// Tested by tests/library/prax_maximal_test.cpp.
#include "prax/prax_maximal.h"

namespace orvex {
namespace {

// The automaton as an NFA of its own, free to be changed.
std::shared_ptr<NFA> ownNFA(const std::shared_ptr<FA>& automaton) {
  if (const auto nfa = std::dynamic_pointer_cast<NFA>(automaton)) return nfa->dup();
  return automaton->toNFA();
}

std::shared_ptr<NFA> trimmedImage(const SFT& transducer, const std::shared_ptr<FA>& automaton) {
  std::shared_ptr<NFA> image = transducer.runOnNFA(automaton);
  image->trim();
  return image;
}

}  // namespace

std::shared_ptr<NFA> minI(const std::shared_ptr<FA>& a, const SFT& transducer, const std::shared_ptr<FA>& u) {
  const std::shared_ptr<SFT> both = transducer.disj(transducer.inverse());
  const std::shared_ptr<NFA> image = trimmedImage(*both, a);
  std::shared_ptr<NFA> b;
  if (!u) {
    b = image->complement();
  } else {
    // The intersection needs operands without empty-word transitions.
    image->eliminateEpsilonTransitions();
    const std::shared_ptr<NFA> universe = ownNFA(u);
    universe->eliminateEpsilonTransitions();
    b = universe & image->complement();
  }
  std::shared_ptr<NFA> result = b & trimmedImage(*transducer.inverse(), b)->complement();
  result->trim();
  return result;
}

}  // namespace orvex
