// Minimisation and language equivalence of automata.
// Tested by tests/library/fa_minimal_test.cpp.
#include "common/errors.h"
#include "fa/fa.h"

namespace orvex {

std::shared_ptr<DFA> DFA::minimal(const std::string& method, bool complete) const {
  (void)complete;
  throw OrvexGeneralError("minimisation method " + method + " is not available yet");
}

}  // namespace orvex
