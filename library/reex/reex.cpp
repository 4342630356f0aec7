// Expression nodes: construction (empty-word flag and structural hash taken
// from the operands once), alphabets, symbol sets, equality and destruction.
// Walks use explicit stacks and visit a subtree shared by several parents only
// once; destruction unlinks operands iteratively so that deep trees never
// exhaust the call stack. Tested by tests/library/reex_nodes_test.cpp.
#include "reex/reex.h"

#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/budget.h"
#include "common/errors.h"
#include "common/symbols.h"

namespace orvex {

namespace {

std::size_t mixHash(std::uint64_t h) {
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9ULL;
  h ^= h >> 27;
  h *= 0x94d049bb133111ebULL;
  h ^= h >> 31;
  return static_cast<std::size_t>(h);
}

std::size_t combineHash(std::size_t seed, std::size_t value) {
  return mixHash(seed ^ (value + 0x9e3779b97f4a7c15ULL + (static_cast<std::uint64_t>(seed) << 6) + (seed >> 2)));
}

// The spelling of a constant kind, also its hash source.
const std::string* constantText(RegExpKind kind) {
  switch (kind) {
    case RegExpKind::Epsilon: return &Epsilon;
    case RegExpKind::EmptySet: return &EmptySet;
    case RegExpKind::SigmaS: return &SigmaS;
    case RegExpKind::SigmaP: return &SigmaP;
    default: return nullptr;
  }
}

bool deriveEwp(RegExpKind kind, const RegExpPtr& first, const RegExpPtr& second, std::size_t pw) {
  switch (kind) {
    case RegExpKind::Atom:
    case RegExpKind::EmptySet:
    case RegExpKind::SigmaP:
      return false;
    case RegExpKind::Epsilon:
    case RegExpKind::SigmaS:
    case RegExpKind::Star:
    case RegExpKind::Option:
      return true;
    case RegExpKind::Disj:
      return first->ewp() || second->ewp();
    case RegExpKind::Concat:
    case RegExpKind::Shuffle:
    case RegExpKind::Conj:
      return first->ewp() && second->ewp();
    case RegExpKind::Compl:
      return !first->ewp();
    case RegExpKind::ShuffleU:
      return first->ewp();
    case RegExpKind::Power:
      return pw == 0 || first->ewp();
  }
  return false;
}

std::size_t deriveHash(RegExpKind kind, const std::string& val, const RegExpPtr& first, const RegExpPtr& second,
                       std::size_t pw) {
  if (const std::string* text = constantText(kind)) return std::hash<std::string>{}(*text);
  std::size_t h = mixHash(static_cast<std::uint64_t>(kind) + 1);
  if (kind == RegExpKind::Atom) return combineHash(h, std::hash<std::string>{}(val));
  if (first) h = combineHash(h, first->hash());
  if (second) h = combineHash(h, second->hash());
  if (kind == RegExpKind::Power) h = combineHash(h, pw);
  return h;
}

// Number of operands each kind must have.
int arityOf(RegExpKind kind) {
  switch (kind) {
    case RegExpKind::Disj:
    case RegExpKind::Concat:
    case RegExpKind::Shuffle:
    case RegExpKind::Conj:
      return 2;
    case RegExpKind::Star:
    case RegExpKind::Option:
    case RegExpKind::Compl:
    case RegExpKind::ShuffleU:
    case RegExpKind::Power:
      return 1;
    default:
      return 0;
  }
}

bool compatibleAlphabets(const SymbolSetPtr& a, const SymbolSetPtr& b) {
  return !a || !b || a == b || *a == *b;
}

// Calls visit(node) once for every distinct node of the tree under root.
// Only nodes owned by several parents can be met twice, so only those are
// remembered; the stack holds at most one pending sibling per level.
template <class Node, class Visit>
void forEachNode(Node* root, Visit visit) {
  std::vector<Node*> stack{root};
  std::unordered_set<const RegExp*> sharedSeen;
  WorkTicker ticker;
  while (!stack.empty()) {
    ticker.tick();
    Node* node = stack.back();
    stack.pop_back();
    visit(*node);
    for (const RegExpPtr* child : {&node->second(), &node->first()}) {
      if (!*child) continue;
      if (child->use_count() > 1 && !sharedSeen.insert(child->get()).second) continue;
      stack.push_back(child->get());
    }
  }
}

}  // namespace

RegExp::RegExp(RegExpKind kind, RegExpPtr first, RegExpPtr second, SymbolSetPtr sigma, const std::string& val,
               std::size_t pw)
    : first_(std::move(first)), second_(std::move(second)), sigma_(std::move(sigma)), kind_(kind) {
  const int arity = arityOf(kind_);
  if ((arity >= 1 && !first_) || (arity == 2 && !second_)) {
    throw OrvexGeneralError("Expression node without its operands");
  }
  ewp_ = deriveEwp(kind_, first_, second_, pw);
  hash_ = deriveHash(kind_, val, first_, second_, pw);
}

const std::string& RegExp::val() const {
  static const std::string none;
  return kind_ == RegExpKind::Atom ? static_cast<const CAtom*>(this)->symbol_ : none;
}

std::size_t RegExp::pw() const {
  return kind_ == RegExpKind::Power ? static_cast<const Power*>(this)->count_ : 1;
}

// Operands that this node owns alone are unlinked onto a work list before they
// die, so each node's own destructor finds no operands and returns at once.
// Destruction must finish, so this is the one walk that is not interruptible;
// it is linear in the nodes freed.
RegExp::~RegExp() {
  if (!first_ && !second_) return;
  std::vector<RegExpPtr> doomed;
  auto unlinkOperands = [&doomed](RegExp& node) {
    if (node.first_) doomed.push_back(std::move(node.first_));
    if (node.second_) doomed.push_back(std::move(node.second_));
  };
  unlinkOperands(*this);
  while (!doomed.empty()) {
    RegExpPtr node = std::move(doomed.back());
    doomed.pop_back();
    if (node.use_count() == 1) unlinkOperands(*node);
  }
}

const RegExpPtr& RegExp::arg() const {
  static const RegExpPtr none;
  return arityOf(kind_) == 1 ? first_ : none;
}

void RegExp::setSigma(const std::optional<SymbolSet>& symbolset, bool strict) {
  if (symbolset && strict) {
    WorkTicker ticker;
    for (const std::string& symbol : setOfSymbols()) {
      ticker.tick();
      if (symbolset->count(symbol) == 0) throw regexpInvalidSymbols();
    }
  }
  // One set shared by all nodes: each node sees the same, never-modified alphabet.
  const SymbolSetPtr shared = symbolset ? std::make_shared<const SymbolSet>(*symbolset) : nullptr;
  forEachNode(this, [&shared](RegExp& node) { node.sigma_ = shared; });
}

SymbolSet RegExp::setOfSymbols() const {
  SymbolSet symbols;
  forEachNode(this, [&symbols](const RegExp& node) {
    if (node.kind() == RegExpKind::Atom) symbols.insert(node.val());
  });
  return symbols;
}

bool RegExp::operator==(const RegExp& other) const {
  std::vector<std::pair<const RegExp*, const RegExp*>> stack{{this, &other}};
  WorkTicker ticker;
  while (!stack.empty()) {
    ticker.tick();
    const auto [a, b] = stack.back();
    stack.pop_back();
    if (a == b) continue;
    if (a->kind_ != b->kind_ || a->hash_ != b->hash_ || a->pw() != b->pw() || a->val() != b->val() ||
        !compatibleAlphabets(a->sigma_, b->sigma_)) {
      return false;
    }
    if (a->second_) stack.emplace_back(a->second_.get(), b->second_.get());
    if (a->first_) stack.emplace_back(a->first_.get(), b->first_.get());
  }
  return true;
}

CAtom::CAtom(std::string val, SymbolSetPtr sigma)
    : RegExp(RegExpKind::Atom, nullptr, nullptr, std::move(sigma), val), symbol_(std::move(val)) {}

CEpsilon::CEpsilon(SymbolSetPtr sigma) : SpecialConstant(RegExpKind::Epsilon, nullptr, nullptr, std::move(sigma)) {}
CEmptySet::CEmptySet(SymbolSetPtr sigma)
    : SpecialConstant(RegExpKind::EmptySet, nullptr, nullptr, std::move(sigma)) {}
CSigmaS::CSigmaS(SymbolSetPtr sigma) : SpecialConstant(RegExpKind::SigmaS, nullptr, nullptr, std::move(sigma)) {}
CSigmaP::CSigmaP(SymbolSetPtr sigma) : SpecialConstant(RegExpKind::SigmaP, nullptr, nullptr, std::move(sigma)) {}

Connective::Connective(RegExpKind kind, RegExpPtr arg1, RegExpPtr arg2, SymbolSetPtr sigma)
    : RegExp(kind, std::move(arg1), std::move(arg2), std::move(sigma)) {}

CDisj::CDisj(RegExpPtr arg1, RegExpPtr arg2, SymbolSetPtr sigma)
    : Connective(RegExpKind::Disj, std::move(arg1), std::move(arg2), std::move(sigma)) {}
CConcat::CConcat(RegExpPtr arg1, RegExpPtr arg2, SymbolSetPtr sigma)
    : Connective(RegExpKind::Concat, std::move(arg1), std::move(arg2), std::move(sigma)) {}
CShuffle::CShuffle(RegExpPtr arg1, RegExpPtr arg2, SymbolSetPtr sigma)
    : Connective(RegExpKind::Shuffle, std::move(arg1), std::move(arg2), std::move(sigma)) {}
CConj::CConj(RegExpPtr arg1, RegExpPtr arg2, SymbolSetPtr sigma)
    : Connective(RegExpKind::Conj, std::move(arg1), std::move(arg2), std::move(sigma)) {}

Unary::Unary(RegExpKind kind, RegExpPtr arg, SymbolSetPtr sigma)
    : RegExp(kind, std::move(arg), nullptr, std::move(sigma)) {}

CStar::CStar(RegExpPtr arg, SymbolSetPtr sigma) : Unary(RegExpKind::Star, std::move(arg), std::move(sigma)) {}
COption::COption(RegExpPtr arg, SymbolSetPtr sigma) : Unary(RegExpKind::Option, std::move(arg), std::move(sigma)) {}
Compl::Compl(RegExpPtr arg, SymbolSetPtr sigma) : Unary(RegExpKind::Compl, std::move(arg), std::move(sigma)) {}
CShuffleU::CShuffleU(RegExpPtr arg, SymbolSetPtr sigma)
    : Unary(RegExpKind::ShuffleU, std::move(arg), std::move(sigma)) {}

Power::Power(RegExpPtr arg, std::size_t pw, SymbolSetPtr sigma)
    : RegExp(RegExpKind::Power, std::move(arg), nullptr, std::move(sigma), {}, pw), count_(pw) {}

}  // namespace orvex
