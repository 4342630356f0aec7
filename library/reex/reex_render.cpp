// Rendering of expressions in the infix syntax. The tree is unfolded with an
// explicit stack of pending pieces (a node still to render, or a literal),
// written straight into one output text, so the time is linear in the size of
// the result and deep trees cannot exhaust the call stack. Operands that are
// two-operand nodes are parenthesized, and so are prefix-operator operands of
// postfix marks, so str2regexp reads every rendering back to an equal tree.
// Tested by tests/library/reex_nodes_test.cpp.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/budget.h"
#include "common/symbols.h"
#include "reex/reex.h"

namespace orvex {

namespace {

// The fixed texts a rendering is made of, so that a pending piece stays small.
enum class Literal : std::uint8_t { Node, Count, Open, Close, CloseOption, NotOpen, BangOpen, PowerOpen, Star,
                                    Plus, Space, Colon, Ampersand };

std::string_view textOf(Literal literal) {
  switch (literal) {
    case Literal::Open: return "(";
    case Literal::Close: return ")";
    case Literal::CloseOption: return ")?";
    case Literal::NotOpen: return "~(";
    case Literal::BangOpen: return "!(";
    case Literal::PowerOpen: return "^(";
    case Literal::Star: return "*";
    case Literal::Plus: return " + ";
    case Literal::Space: return " ";
    case Literal::Colon: return " : ";
    case Literal::Ampersand: return " & ";
    default: return "";
  }
}

// A node to render (Node), the count of a power node (Count), or a literal.
struct Piece {
  const RegExp* node;
  Literal literal;
};

bool isConnective(const RegExp& e) {
  switch (e.kind()) {
    case RegExpKind::Disj:
    case RegExpKind::Concat:
    case RegExpKind::Shuffle:
    case RegExpKind::Conj:
      return true;
    default:
      return false;
  }
}

bool isPrefixOperator(const RegExp& e) { return e.kind() == RegExpKind::Compl || e.kind() == RegExpKind::ShuffleU; }

Literal separatorOf(RegExpKind kind) {
  switch (kind) {
    case RegExpKind::Disj: return Literal::Plus;
    case RegExpKind::Concat: return Literal::Space;
    case RegExpKind::Shuffle: return Literal::Colon;
    default: return Literal::Ampersand;
  }
}

// Pieces are pushed in reverse order of output, as the stack pops the last first.
class Renderer {
 public:
  std::string run(const RegExp& root) {
    pending_.push_back({&root, Literal::Node});
    WorkTicker ticker;
    while (!pending_.empty()) {
      ticker.tick();
      const Piece piece = pending_.back();
      pending_.pop_back();
      if (piece.literal == Literal::Node) {
        expand(*piece.node);
      } else if (piece.literal == Literal::Count) {
        out_ += std::to_string(piece.node->pw());
      } else {
        out_ += textOf(piece.literal);
      }
    }
    return std::move(out_);
  }

 private:
  void literal(Literal text) { pending_.push_back({nullptr, text}); }
  void node(const RegExp& e) { pending_.push_back({&e, Literal::Node}); }
  void operand(const RegExp& e, bool wrap) {
    if (wrap) literal(Literal::Close);
    node(e);
    if (wrap) literal(Literal::Open);
  }

  void expand(const RegExp& e) {
    switch (e.kind()) {
      case RegExpKind::Atom: out_ += e.val(); return;
      case RegExpKind::Epsilon: out_ += Epsilon; return;
      case RegExpKind::EmptySet: out_ += EmptySet; return;
      case RegExpKind::SigmaS: out_ += SigmaS; return;
      case RegExpKind::SigmaP: out_ += SigmaP; return;
      case RegExpKind::Disj:
      case RegExpKind::Concat:
      case RegExpKind::Shuffle:
      case RegExpKind::Conj:
        operand(*e.second(), isConnective(*e.second()));
        literal(separatorOf(e.kind()));
        operand(*e.first(), isConnective(*e.first()));
        return;
      case RegExpKind::Star:
        literal(Literal::Star);
        operand(*e.arg(), isConnective(*e.arg()) || isPrefixOperator(*e.arg()));
        return;
      case RegExpKind::Option:
        literal(Literal::CloseOption);
        node(*e.arg());
        literal(Literal::Open);
        return;
      case RegExpKind::Compl:
      case RegExpKind::ShuffleU:
        literal(Literal::Close);
        node(*e.arg());
        literal(e.kind() == RegExpKind::Compl ? Literal::NotOpen : Literal::BangOpen);
        return;
      case RegExpKind::Power:
        literal(Literal::Close);
        pending_.push_back({&e, Literal::Count});
        literal(Literal::PowerOpen);
        operand(*e.arg(), isConnective(*e.arg()) || isPrefixOperator(*e.arg()));
        return;
    }
  }

  std::vector<Piece> pending_;  // pieces still to write, the next one last
  std::string out_;             // the rendering so far
};

}  // namespace

std::string RegExp::str() const { return Renderer().run(*this); }

}  // namespace orvex
