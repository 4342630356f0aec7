// The shared expression graph (DAG) and its partial-derivative automaton; see
// reex_pd.h for the idea. Tested by tests/library/reex_pd_test.cpp.
#include "reex/reex_pd.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "common/errors.h"
#include "fa/nfa.h"

namespace orvex {

namespace {

// Largest repetition count of a power node; each repetition makes a node.
constexpr std::size_t kMaxPower = 1000000;

// Bytes charged for one entry of a hash index, with its share of the buckets.
constexpr std::size_t kIndexEntryBytes = 64;
// Bytes charged for one state of the automaton: its name, its transition
// entry and its entry in the name index.
constexpr std::size_t kStateBytes = 128;
// Bytes charged for one arc: its target and slack of the growing target set.
constexpr std::size_t kArcBytes = 2 * sizeof(std::size_t);

std::size_t bytesOf(const LinearForm& form) {
  std::size_t bytes = sizeof(LinearForm);
  for (const DerivativeSet& entry : form) bytes += sizeof(DerivativeSet) + entry.targets.capacity() * sizeof(DNodeId);
  return bytes;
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

}  // namespace

std::size_t DAG::KeyHash::operator()(const Key& k) const noexcept {
  std::size_t h = static_cast<std::size_t>(k.op) * 0x9e3779b97f4a7c15ULL;
  h ^= k.a + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  h ^= k.b + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

DAG::DAG(const RegExp& reg) : sigma_(reg.Sigma()), expression_(&reg) {
  forms_.emplace_back();  // the empty form, of both constants
  table_.push_back(DNode{ID_EPSILON, NoDNode, NoDNode, true, false, 0});
  table_.push_back(DNode{ID_EMPTYSET, NoDNode, NoDNode, false, false, 0});
  root_ = build(reg);
  expression_ = nullptr;
}

// ---------------------------------------------------------------- constructors

std::uint32_t DAG::symbolId(const std::string& symbol) {
  const auto [at, inserted] = symbolIds_.try_emplace(symbol, static_cast<std::uint32_t>(symbols_.size()));
  if (inserted) symbols_.push_back(symbol);
  return at->second;
}

namespace {

std::size_t keySlot(ExpressionCode op, DNodeId a, DNodeId b, std::size_t mask) {
  std::uint64_t h = static_cast<std::uint64_t>(op) * 0x9e3779b97f4a7c15ULL;
  h = (h ^ a) * 0xff51afd7ed558ccdULL;
  h = (h ^ b) * 0xc4ceb9fe1a85ec53ULL;
  return static_cast<std::size_t>(h ^ (h >> 32)) & mask;
}

}  // namespace

DNodeId DAG::findOrMake(ExpressionCode op, DNodeId a, DNodeId b, bool ewp, bool letters) {
  if (index_.empty()) index_.assign(1024, NoDNode);
  const std::size_t mask = index_.size() - 1;
  std::size_t at = keySlot(op, a, b, mask);
  for (; index_[at] != NoDNode; at = (at + 1) & mask) {
    const DNode& node = table_[index_[at]];
    if (node.op == op && node.arg1 == a && node.arg2 == b) return index_[at];
  }
  ticker_.tick();
  charge_.add(sizeof(DNode) + kIndexEntryBytes);
  const DNodeId next = table_.size();
  table_.push_back(DNode{op, a, b, ewp, letters, NoForm});
  index_[at] = next;
  if (2 * ++indexed_ > index_.size()) growIndex();
  return next;
}

void DAG::growIndex() {
  std::vector<DNodeId> old(2 * index_.size(), NoDNode);
  old.swap(index_);
  const std::size_t mask = index_.size() - 1;
  for (DNodeId n : old) {
    if (n == NoDNode) continue;
    const DNode& node = table_[n];
    std::size_t at = keySlot(node.op, node.arg1, node.arg2, mask);
    while (index_[at] != NoDNode) at = (at + 1) & mask;
    index_[at] = n;
  }
}

DNodeId DAG::getAtomIdx(const std::string& symbol) {
  const auto found = leafs_.find(symbol);
  if (found != leafs_.end()) return found->second;
  const DNodeId next = table_.size();
  charge_.add(sizeof(DNode) + kIndexEntryBytes + symbol.size());
  table_.push_back(DNode{ID_SYMB, NoDNode, NoDNode, false, true, store({{symbolId(symbol), {0}}})});
  leafs_.emplace(symbol, next);
  return next;
}

DNodeId DAG::getDisjIdx(DNodeId a, DNodeId b) {
  if (a == b) return a;
  return findOrMake(ID_DISJ, std::min(a, b), std::max(a, b), table_[a].ewp || table_[b].ewp,
                    table_[a].letters && table_[b].letters);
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

// ------------------------------------------------------------ forms on demand

const LinearForm& DAG::form(DNodeId n) {
  static_cast<void>(table_.at(n));  // an unknown node fails here
  return forms_[ensure(formNeed(n))];
}

// catLF(g, r) with the shortcuts of concatenation: nothing follows from the
// two constants, and catLF(g, 0) is the form of g itself.
DAG::Need DAG::catNeed(DNodeId g, DNodeId r) const {
  if (g == 0 || g == 1) return formNeed(1);
  if (r == 0) return formNeed(g);
  return {true, g, r};
}

FormId DAG::readyId(const Need& need) const {
  if (!need.cat) return table_[need.a].form;
  const auto found = cats_.find(Key{ID_CONC, need.a, need.b});
  return found == cats_.end() ? NoForm : found->second;
}

FormId DAG::require(const Need& need, std::vector<Need>& missing) {
  const FormId id = readyId(need);
  // A node shuffled with itself asks for the same form twice.
  if (id == NoForm && (missing.empty() || !(missing.back() == need))) missing.push_back(need);
  return id;
}

// Every need depends only on needs about older operands (or, for catLF of a
// node that is not a concatenation, star, union or option, on that node's own
// form), so the stack never holds a need twice and stays below the number of
// needs.
FormId DAG::ensure(Need need) {
  const FormId id = readyId(need);
  if (id != NoForm) return id;
  std::vector<Need>& stack = needs_;
  std::vector<Need>& missing = missing_;
  stack.assign(1, need);
  while (!stack.empty()) {
    ticker_.tick();
    const Need top = stack.back();
    missing.clear();
    if (readyId(top) != NoForm || tryCompute(top, missing)) {
      stack.pop_back();
    } else {
      stack.insert(stack.end(), missing.begin(), missing.end());
    }
  }
  return readyId(need);
}

bool DAG::tryCompute(const Need& need, std::vector<Need>& missing) {
  return need.cat ? tryCat(need.a, need.b, missing) : tryForm(need.a, missing);
}

bool DAG::tryForm(DNodeId n, std::vector<Need>& missing) {
  const DNode node = table_[n];
  switch (node.op) {
    case ID_CONC: {
      if (table_[node.arg1].letters) {  // the common case of a word or a class of letters first
        const FormId letters = require(formNeed(node.arg1), missing);
        if (letters == NoForm) return false;
        setForm(n, store(followedBy(forms_[letters], node.arg2)));
        return true;
      }
      const FormId cat = require(catNeed(node.arg1, node.arg2), missing);
      if (!table_[node.arg1].ewp) {
        if (cat == NoForm) return false;
        setForm(n, cat);
        return true;
      }
      const FormId rest = require(formNeed(node.arg2), missing);
      if (!missing.empty()) return false;
      setForm(n, store(plusLF(forms_[cat], forms_[rest])));
      return true;
    }
    case ID_STAR: {
      const FormId cat = require(catNeed(node.arg1, n), missing);
      if (cat == NoForm) return false;
      setForm(n, cat);
      return true;
    }
    case ID_OPTION: {
      const FormId inner = require(formNeed(node.arg1), missing);
      if (inner == NoForm) return false;
      setForm(n, inner);
      return true;
    }
    case ID_NOT: {
      const FormId inner = require(formNeed(node.arg1), missing);
      if (inner == NoForm) return false;
      setForm(n, store(notLF(forms_[inner])));
      return true;
    }
    case ID_DISJ: {
      // A long union (a list of typed words) is one chain of unions: its
      // form is taken from the operands at once, not union by union.
      std::vector<DNodeId> operands;
      unionOperands(n, true, operands);
      std::vector<FormId> parts;
      parts.reserve(operands.size());
      for (DNodeId operand : operands) parts.push_back(require(formNeed(operand), missing));
      if (!missing.empty()) return false;
      setForm(n, store(unionLF(parts)));
      return true;
    }
    case ID_CONJ:
    case ID_SHUFFLE: {
      const FormId left = require(formNeed(node.arg1), missing);
      const FormId right = require(formNeed(node.arg2), missing);
      if (!missing.empty()) return false;
      const LinearForm& f = forms_[left];
      const LinearForm& g = forms_[right];
      LinearForm result = node.op == ID_CONJ ? interLF(f, g) : shuffleLF(node.arg1, node.arg2, f, g);
      setForm(n, store(std::move(result)));
      return true;
    }
    default:  // atoms and the two constants have their forms from the start
      return true;
  }
}

// catLF(g, r) on the structure of g, the continuation r growing at the front.
bool DAG::tryCat(DNodeId g, DNodeId r, std::vector<Need>& missing) {
  const DNode node = table_[g];
  if (node.letters) {  // every derivative is 0, so each symbol leads to r alone
    const FormId own = require(formNeed(g), missing);
    if (own == NoForm) return false;
    ticker_.tick(forms_[own].size());
    LinearForm result;
    for (const DerivativeSet& entry : forms_[own]) result.push_back({entry.symbol, {r}});
    setCat(g, r, store(std::move(result)));
    return true;
  }
  switch (node.op) {
    case ID_CONC: {
      const FormId head = require(catNeed(node.arg1, getConcatIdx(node.arg2, r)), missing);
      if (!table_[node.arg1].ewp) {
        if (head == NoForm) return false;
        setCat(g, r, head);
        return true;
      }
      const FormId tail = require(catNeed(node.arg2, r), missing);
      if (!missing.empty()) return false;
      setCat(g, r, store(plusLF(forms_[head], forms_[tail])));
      return true;
    }
    case ID_STAR: {
      const FormId inner = require(catNeed(node.arg1, getConcatIdx(g, r)), missing);
      if (inner == NoForm) return false;
      setCat(g, r, inner);
      return true;
    }
    case ID_OPTION: {
      const FormId inner = require(catNeed(node.arg1, r), missing);
      if (inner == NoForm) return false;
      setCat(g, r, inner);
      return true;
    }
    case ID_DISJ: {
      std::vector<DNodeId> operands;
      unionOperands(g, false, operands);
      std::vector<FormId> parts;
      parts.reserve(operands.size());
      for (DNodeId operand : operands) parts.push_back(require(catNeed(operand, r), missing));
      if (!missing.empty()) return false;
      setCat(g, r, store(unionLF(parts)));
      return true;
    }
    default: {  // intersections, shuffles and complements: their own derivatives, then r
      const FormId own = require(formNeed(g), missing);
      if (own == NoForm) return false;
      setCat(g, r, store(followedBy(forms_[own], r)));
      return true;
    }
  }
}

FormId DAG::store(LinearForm form) {
  charge_.add(bytesOf(form));
  forms_.push_back(std::move(form));
  return forms_.size() - 1;
}

void DAG::setForm(DNodeId n, FormId id) { table_[n].form = id; }

void DAG::setCat(DNodeId g, DNodeId r, FormId id) {
  charge_.add(kIndexEntryBytes);
  cats_.emplace(Key{ID_CONC, g, r}, id);
}

// Derivative sets are filled in any order and then put in order once.
void DAG::sortSets(LinearForm& form) {
  for (DerivativeSet& entry : form) {
    ticker_.tick(entry.targets.size());
    std::sort(entry.targets.begin(), entry.targets.end());
    entry.targets.erase(std::unique(entry.targets.begin(), entry.targets.end()), entry.targets.end());
  }
}

// Each derivative x of f followed by r (r itself when x is the empty word).
LinearForm DAG::followedBy(const LinearForm& f, DNodeId r) {
  LinearForm result;
  for (const DerivativeSet& entry : f) {
    std::vector<DNodeId>& slot = slotOf(result, entry.symbol);
    for (const DNodeId x : entry.targets) slot.push_back(getConcatIdx(x, r));
  }
  sortSets(result);
  return result;
}

LinearForm DAG::plusLF(const LinearForm& f, const LinearForm& g) {
  LinearForm result = f;
  std::vector<DNodeId> merged;
  for (const DerivativeSet& entry : g) {
    std::vector<DNodeId>& slot = slotOf(result, entry.symbol);
    ticker_.tick(slot.size() + entry.targets.size());
    merged.clear();
    std::set_union(slot.begin(), slot.end(), entry.targets.begin(), entry.targets.end(), std::back_inserter(merged));
    slot.swap(merged);
  }
  return result;
}

void DAG::unionOperands(DNodeId n, bool formed, std::vector<DNodeId>& out) const {
  std::vector<DNodeId> stack{n};  // at most one entry per node of the chain
  while (!stack.empty()) {
    const DNodeId x = stack.back();
    stack.pop_back();
    const DNode& node = table_[x];
    const bool operand = node.op != ID_DISJ || (x != n && formed && node.form != NoForm);
    if (operand) {
      out.push_back(x);
    } else {
      stack.push_back(node.arg2);
      stack.push_back(node.arg1);
    }
  }
}

LinearForm DAG::unionLF(const std::vector<FormId>& parts) {
  LinearForm result;
  std::vector<std::size_t> position;  // symbol -> its entry in result, or NoPosition
  constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);
  for (FormId part : parts) {
    for (const DerivativeSet& entry : forms_[part]) {
      ticker_.tick(entry.targets.size() + 1);
      if (entry.symbol >= position.size()) position.resize(entry.symbol + 1, kNoPosition);
      if (position[entry.symbol] == kNoPosition) {
        position[entry.symbol] = result.size();
        result.push_back({entry.symbol, {}});
      }
      std::vector<DNodeId>& slot = result[position[entry.symbol]].targets;
      slot.insert(slot.end(), entry.targets.begin(), entry.targets.end());
    }
  }
  sortSets(result);
  return result;
}

LinearForm DAG::interLF(const LinearForm& f, const LinearForm& g) {
  LinearForm result;
  for (const DerivativeSet& entry : f) {
    const DerivativeSet* other = findSymbol(g, entry.symbol);
    if (other == nullptr) continue;
    std::vector<DNodeId>& slot = slotOf(result, entry.symbol);
    for (const DNodeId x : entry.targets) {
      for (const DNodeId y : other->targets) slot.push_back(getConjIdx(x, y));
    }
  }
  sortSets(result);
  return result;
}

LinearForm DAG::shuffleLF(DNodeId a, DNodeId b, const LinearForm& f, const LinearForm& g) {
  LinearForm result;
  for (const DerivativeSet& entry : f) {
    std::vector<DNodeId>& slot = slotOf(result, entry.symbol);
    for (const DNodeId x : entry.targets) slot.push_back(getShuffleIdx(x, b));
  }
  if (a != b) {  // for a shuffle of a node with itself the second half repeats the first
    for (const DerivativeSet& entry : g) {
      std::vector<DNodeId>& slot = slotOf(result, entry.symbol);
      for (const DNodeId y : entry.targets) slot.push_back(getShuffleIdx(a, y));
    }
  }
  sortSets(result);
  return result;
}

// The c-derivative of the complement of L is the complement of c^-1 L, and
// c^-1 L is the union of the operand's c-derivatives. The unions are folded
// in a fixed order, so equal derivative sets give the same node and the
// construction ends.
LinearForm DAG::notLF(const LinearForm& f) {
  LinearForm result;
  for (const std::string& symbol : universe()) {
    const std::uint32_t id = symbolId(symbol);
    const DerivativeSet* entry = findSymbol(f, id);
    if (entry != nullptr) ticker_.tick(entry->targets.size());
    const DNodeId rest = entry == nullptr ? DNodeId{1} : unionOf(entry->targets);
    slotOf(result, id).push_back(getNotIdx(rest));
  }
  return result;
}

// -------------------------------------------------------------- the tree walk

// The alphabet that complements and @sigmaS/@sigmaP range over: the
// expression's alphabet, or the set of its symbols when it has none. It is
// first asked for during the walk, while the tree is at hand.
const SymbolSet& DAG::universe() {
  if (!universe_) universe_ = sigma_ ? *sigma_ : expression_->setOfSymbols();
  return *universe_;
}

DNodeId DAG::sigmaUnion() {
  std::vector<DNodeId> atoms;
  for (const std::string& symbol : universe()) {
    ticker_.tick();
    atoms.push_back(getAtomIdx(symbol));
  }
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
    ticker_.tick();
    chain = getConcatIdx(a, chain);
  }
  return chain;
}

// The maximal non-concatenation parts of a concatenation, left to right.
std::vector<const RegExp*> DAG::concatFactors(const RegExp& e) {
  std::vector<const RegExp*> factors;
  std::vector<const RegExp*> stack{&e};
  while (!stack.empty()) {
    ticker_.tick();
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
      for (std::size_t k = operands.size() - 1; k-- > 0;) {
        ticker_.tick();
        chain = getConcatIdx(operands[k], chain);
      }
      return chain;
    }
    case RegExpKind::Star: return getStarIdx(operands[0]);
    case RegExpKind::Option: return getOptionIdx(operands[0]);
    case RegExpKind::Compl:
      universe();  // its form, computed after the walk, needs the tree's symbols
      return getNotIdx(operands[0]);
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
  auto frameOf = [this](const RegExp& e) {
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
  while (!stack.empty()) {
    ticker_.tick();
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
    stack.pop_back();
  }
  return values.back();
}

// ------------------------------------------------------------- the automaton

std::shared_ptr<orvex::NFA> DAG::NFA() {
  auto nfa = std::make_shared<orvex::NFA>();
  if (sigma_) nfa->setSigma(*sigma_);
  MemoryCharge automaton;                   // states and arcs of the result
  std::vector<std::size_t> stateOf;        // node -> state index; NoIndex when not yet a state
  std::deque<DNodeId> work;                // nodes met but not yet expanded
  auto stateFor = [&](DNodeId n) {
    if (n >= stateOf.size()) stateOf.resize(std::max(count(), n + 1), NoIndex);
    if (stateOf[n] == NoIndex) {
      automaton.add(kStateBytes);
      stateOf[n] = nfa->addState(StateName(static_cast<std::int64_t>(n)));
      work.push_back(n);
    }
    return stateOf[n];
  };
  nfa->addInitial(stateFor(root_));
  std::vector<std::size_t> targets;
  while (!work.empty()) {
    const DNodeId n = work.front();
    work.pop_front();
    const std::size_t state = stateOf[n];
    if (table_[n].ewp) nfa->addFinal(state);
    const LinearForm& derivatives = form(n);
    for (const DerivativeSet& entry : derivatives) {
      targets.clear();
      for (const DNodeId target : entry.targets) targets.push_back(stateFor(target));
      // Increasing targets append to the sorted target set.
      std::sort(targets.begin(), targets.end());
      ticker_.tick(targets.size());
      automaton.add(targets.size() * kArcBytes);
      for (const std::size_t target : targets) nfa->addTransition(state, symbols_[entry.symbol], target);
    }
  }
  nfa->epsilon_transitions = orvex::NFA::EpsilonFlag::Free;
  return nfa;
}

}  // namespace orvex
