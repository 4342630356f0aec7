// The shared expression graph (DAG) and its partial-derivative automaton; see
// reex_pd.h for the idea. Tested by tests/library/reex_pd_test.cpp.
#include "reex/reex_pd.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "common/errors.h"
#include "common/interrupt.h"
#include "fa/nfa.h"

namespace orvex {

namespace {

// Largest repetition count of a power node; each repetition makes a node.
constexpr std::size_t kMaxPower = 1000000;

// Derivative sets are filled in any order and then put in order once.
void sortSets(LinearForm& form) {
  for (DerivativeSet& entry : form) {
    std::sort(entry.targets.begin(), entry.targets.end());
    entry.targets.erase(std::unique(entry.targets.begin(), entry.targets.end()), entry.targets.end());
  }
}

// The derivative set of a symbol in a form under construction, appended when new.
std::vector<DNodeId>& slotOf(LinearForm& form, std::uint32_t symbol) {
  for (DerivativeSet& entry : form) {
    if (entry.symbol == symbol) return entry.targets;
  }
  form.push_back({symbol, {}});
  return form.back().targets;
}

const DerivativeSet* findSymbol(const LinearForm& form, std::uint32_t symbol) {
  for (const DerivativeSet& entry : form) {
    if (entry.symbol == symbol) return &entry;
  }
  return nullptr;
}

bool isConcat(const RegExp& e) { return e.kind() == RegExpKind::Concat; }

// The maximal non-concatenation parts of a concatenation, left to right.
std::vector<const RegExp*> concatFactors(const RegExp& e) {
  std::vector<const RegExp*> factors;
  std::vector<const RegExp*> stack{&e};
  while (!stack.empty()) {
    const RegExp* x = stack.back();
    stack.pop_back();
    if (isConcat(*x)) {
      stack.push_back(x->second().get());
      stack.push_back(x->first().get());
    } else {
      factors.push_back(x);
    }
  }
  return factors;
}

}  // namespace

std::size_t DAG::KeyHash::operator()(const Key& k) const noexcept {
  std::size_t h = static_cast<std::size_t>(k.op) * 0x9e3779b97f4a7c15ULL;
  h ^= k.a + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  h ^= k.b + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

DAG::DAG(const RegExp& reg) : sigma_(reg.Sigma()), expression_(&reg) {
  table_.push_back(DNode{ID_EPSILON, NoDNode, NoDNode, true, true, 0, {}});
  table_.push_back(DNode{ID_EMPTYSET, NoDNode, NoDNode, false, true, 1, {}});
  root_ = build(reg);
  expression_ = nullptr;
}

// ---------------------------------------------------------------- constructors

std::uint32_t DAG::symbolId(const std::string& symbol) {
  const auto [at, inserted] = symbolIds_.try_emplace(symbol, static_cast<std::uint32_t>(symbols_.size()));
  if (inserted) symbols_.push_back(symbol);
  return at->second;
}

DNodeId DAG::findOrMake(ExpressionCode op, DNodeId a, DNodeId b, bool ewp) {
  const DNodeId next = table_.size();
  const auto [at, inserted] = index_.try_emplace(Key{op, a, b}, next);
  if (!inserted) return at->second;
  table_.push_back(DNode{op, a, b, ewp, false, next, {}});
  diff2do_.push_back(next);
  return next;
}

DNodeId DAG::getAtomIdx(const std::string& symbol) {
  const auto found = leafs_.find(symbol);
  if (found != leafs_.end()) return found->second;
  const DNodeId next = table_.size();
  table_.push_back(DNode{ID_SYMB, NoDNode, NoDNode, false, true, next, {{symbolId(symbol), {0}}}});
  leafs_.emplace(symbol, next);
  return next;
}

DNodeId DAG::getDisjIdx(DNodeId a, DNodeId b) {
  if (a == b) return a;
  return findOrMake(ID_DISJ, std::min(a, b), std::max(a, b), table_[a].ewp || table_[b].ewp);
}

DNodeId DAG::getConcatIdx(DNodeId a, DNodeId b) {
  if (a == 0) return b;
  if (b == 0) return a;
  return findOrMake(ID_CONC, a, b, table_[a].ewp && table_[b].ewp);
}

DNodeId DAG::getStarIdx(DNodeId a) {
  if (a == 0 || a == 1) return 0;
  return findOrMake(ID_STAR, a, NoDNode, true);
}

DNodeId DAG::getOptionIdx(DNodeId a) { return findOrMake(ID_OPTION, a, NoDNode, true); }

DNodeId DAG::getConjIdx(DNodeId a, DNodeId b) {
  if (a == b) return a;
  return findOrMake(ID_CONJ, std::min(a, b), std::max(a, b), table_[a].ewp && table_[b].ewp);
}

// A node shuffled with itself is the unary shuffle of that node.
DNodeId DAG::getShuffleIdx(DNodeId a, DNodeId b) {
  if (a == 0) return b;
  if (b == 0) return a;
  return findOrMake(ID_SHUFFLE, std::min(a, b), std::max(a, b), table_[a].ewp && table_[b].ewp);
}

DNodeId DAG::getNotIdx(DNodeId a) { return findOrMake(ID_NOT, a, NoDNode, !table_[a].ewp); }

DNodeId DAG::unionOf(const std::vector<DNodeId>& nodes) {
  if (nodes.empty()) return 1;
  DNodeId sum = nodes.front();
  for (std::size_t k = 1; k < nodes.size(); ++k) sum = getDisjIdx(sum, nodes[k]);
  return sum;
}

// ---------------------------------------------------------------- linear forms

void DAG::resolvePending() {
  std::size_t steps = 0;
  while (!diff2do_.empty()) {
    if (++steps % 1024 == 0) checkInterrupt();
    const DNodeId n = diff2do_.front();
    diff2do_.pop_front();
    computeForm(n);
  }
}

// The queue is drained oldest first and operands are older than the nodes made
// over them, so the operands' forms are ready here. A star's form only makes
// concatenations with the star; their forms come later, from the queue.
void DAG::computeForm(DNodeId n) {
  DNode& node = table_[n];
  const DNodeId a = node.arg1;
  const DNodeId b = node.arg2;
  LinearForm result;
  switch (node.op) {
    case ID_DISJ:
      result = plusLF(form(a), form(b));
      break;
    case ID_CONC:
      result = catLF(a, b);
      if (table_[a].ewp) result = plusLF(result, form(b));
      break;
    case ID_STAR:
      result = catLF(a, n);
      break;
    case ID_OPTION:
      node.formOf = table_[a].formOf;
      node.formReady = true;
      return;
    case ID_CONJ:
      result = interLF(a, b);
      break;
    case ID_SHUFFLE:
      result = shuffleLF(a, b);
      break;
    case ID_NOT:
      result = notLF(a);
      break;
    default:
      break;
  }
  node.diff = std::move(result);
  node.formReady = true;
}

// Forms of existing nodes are never changed while a new one is computed, so
// references to them stay valid although nodes are added meanwhile.
LinearForm DAG::catLF(DNodeId l, DNodeId r) {
  LinearForm result;
  for (const DerivativeSet& entry : form(l)) {
    for (const DNodeId x : entry.targets) {
      const DNodeId derivative = x == 0 ? r : getConcatIdx(x, r);
      slotOf(result, entry.symbol).push_back(derivative);
    }
  }
  sortSets(result);
  return result;
}

LinearForm DAG::plusLF(const LinearForm& f, const LinearForm& g) const {
  LinearForm result = f;
  std::vector<DNodeId> merged;
  for (const DerivativeSet& entry : g) {
    std::vector<DNodeId>& slot = slotOf(result, entry.symbol);
    merged.clear();
    std::set_union(slot.begin(), slot.end(), entry.targets.begin(), entry.targets.end(), std::back_inserter(merged));
    slot.swap(merged);
  }
  return result;
}

LinearForm DAG::interLF(DNodeId a, DNodeId b) {
  LinearForm result;
  const LinearForm& right = form(b);
  for (const DerivativeSet& entry : form(a)) {
    const DerivativeSet* other = findSymbol(right, entry.symbol);
    if (other == nullptr) continue;
    for (const DNodeId x : entry.targets) {
      for (const DNodeId y : other->targets) slotOf(result, entry.symbol).push_back(getConjIdx(x, y));
    }
  }
  sortSets(result);
  return result;
}

LinearForm DAG::shuffleLF(DNodeId a, DNodeId b) {
  LinearForm result;
  for (const DerivativeSet& entry : form(a)) {
    for (const DNodeId x : entry.targets) {
      slotOf(result, entry.symbol).push_back(x == 0 ? b : getShuffleIdx(x, b));
    }
  }
  if (a == b) {  // the second half would repeat the first
    sortSets(result);
    return result;
  }
  for (const DerivativeSet& entry : form(b)) {
    for (const DNodeId y : entry.targets) {
      slotOf(result, entry.symbol).push_back(y == 0 ? a : getShuffleIdx(a, y));
    }
  }
  sortSets(result);
  return result;
}

// The c-derivative of the complement of L is the complement of c^-1 L, and
// c^-1 L is the union of the operand's c-derivatives. The unions are folded
// in a fixed order, so equal derivative sets give the same node and the
// construction ends.
LinearForm DAG::notLF(DNodeId a) {
  LinearForm result;
  for (const std::string& symbol : universe()) {
    const std::uint32_t id = symbolId(symbol);
    const DerivativeSet* entry = findSymbol(form(a), id);
    const DNodeId rest = entry == nullptr ? DNodeId{1} : unionOf(entry->targets);
    slotOf(result, id).push_back(getNotIdx(rest));
  }
  sortSets(result);
  return result;
}

// -------------------------------------------------------------- the tree walk

// The alphabet that complements and @sigmaS/@sigmaP range over: the
// expression's alphabet, or the set of its symbols when it has none.
const SymbolSet& DAG::universe() {
  if (!universe_) universe_ = sigma_ ? *sigma_ : expression_->setOfSymbols();
  return *universe_;
}

DNodeId DAG::sigmaUnion() {
  std::vector<DNodeId> atoms;
  for (const std::string& symbol : universe()) atoms.push_back(getAtomIdx(symbol));
  std::sort(atoms.begin(), atoms.end());
  return unionOf(atoms);
}

DNodeId DAG::powerOf(DNodeId a, std::size_t count) {
  if (count > kMaxPower) {
    throw OrvexGeneralError("Power " + std::to_string(count) + " exceeds the limit of " +
                            std::to_string(kMaxPower) + " repetitions");
  }
  DNodeId chain = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (k % 1024 == 1023) checkInterrupt();
    chain = getConcatIdx(a, chain);
  }
  return chain;
}

DNodeId DAG::buildNode(const RegExp& e, const std::vector<DNodeId>& operands) {
  switch (e.kind()) {
    case RegExpKind::Atom: return getAtomIdx(e.val());
    case RegExpKind::Epsilon: return 0;
    case RegExpKind::EmptySet: return 1;
    case RegExpKind::SigmaS: return getStarIdx(sigmaUnion());
    case RegExpKind::SigmaP: {
      const DNodeId symbols = sigmaUnion();
      const DNodeId star = getStarIdx(symbols);
      return getConcatIdx(symbols, star);
    }
    case RegExpKind::Disj: return getDisjIdx(operands[0], operands[1]);
    case RegExpKind::Conj: return getConjIdx(operands[0], operands[1]);
    case RegExpKind::Shuffle: return getShuffleIdx(operands[0], operands[1]);
    case RegExpKind::Concat: {
      DNodeId chain = operands.back();
      for (std::size_t k = operands.size() - 1; k-- > 0;) chain = getConcatIdx(operands[k], chain);
      return chain;
    }
    case RegExpKind::Star: return getStarIdx(operands[0]);
    case RegExpKind::Option: return getOptionIdx(operands[0]);
    case RegExpKind::Compl: return getNotIdx(operands[0]);
    case RegExpKind::ShuffleU: return getShuffleIdx(operands[0], operands[0]);
    case RegExpKind::Power: return powerOf(operands[0], e.pw());
  }
  return 0;
}

// Post-order walk with an explicit stack: a frame per open tree node, the
// graph nodes of finished operands on a value stack. A whole concatenation
// chain is one frame whose operands are its factors, folded to the right.
DNodeId DAG::build(const RegExp& reg) {
  struct Frame {
    const RegExp* e;
    std::vector<const RegExp*> operands;  // tree operands, factors for a concatenation
    std::size_t next = 0;                 // next operand to walk
  };
  auto frameOf = [](const RegExp& e) {
    Frame frame{&e, {}, 0};
    if (isConcat(e)) {
      frame.operands = concatFactors(e);
    } else {
      if (e.first()) frame.operands.push_back(e.first().get());
      if (e.second()) frame.operands.push_back(e.second().get());
    }
    return frame;
  };
  std::vector<Frame> stack;
  stack.push_back(frameOf(reg));
  std::vector<DNodeId> values;
  std::vector<DNodeId> operands;
  std::size_t steps = 0;
  while (!stack.empty()) {
    if (++steps % 1024 == 0) checkInterrupt();
    Frame& top = stack.back();
    if (top.next < top.operands.size()) {
      const RegExp* child = top.operands[top.next++];
      stack.push_back(frameOf(*child));
      continue;
    }
    const std::size_t arity = top.operands.size();
    operands.assign(values.end() - static_cast<std::ptrdiff_t>(arity), values.end());
    values.resize(values.size() - arity);
    values.push_back(buildNode(*top.e, operands));
    resolvePending();
    stack.pop_back();
  }
  return values.back();
}

// ------------------------------------------------------------- the automaton

std::shared_ptr<orvex::NFA> DAG::NFA() const {
  auto nfa = std::make_shared<orvex::NFA>();
  if (sigma_) nfa->setSigma(*sigma_);
  std::vector<std::size_t> stateOf(count(), NoIndex);  // node -> state index
  std::deque<DNodeId> work;                            // nodes met but not yet expanded
  auto stateFor = [&](DNodeId n) {
    if (stateOf[n] == NoIndex) {
      stateOf[n] = nfa->addState(StateName(static_cast<std::int64_t>(n)));
      work.push_back(n);
    }
    return stateOf[n];
  };
  nfa->addInitial(stateFor(root_));
  std::size_t steps = 0;
  while (!work.empty()) {
    if (++steps % 1024 == 0) checkInterrupt();
    const DNodeId n = work.front();
    work.pop_front();
    const std::size_t state = stateOf[n];
    if (table_[n].ewp) nfa->addFinal(state);
    for (const DerivativeSet& entry : form(n)) {
      for (const DNodeId target : entry.targets) nfa->addTransition(state, symbols_[entry.symbol], stateFor(target));
    }
  }
  nfa->epsilon_transitions = orvex::NFA::EpsilonFlag::Free;
  return nfa;
}

}  // namespace orvex
