// The infix expression parser, str2regexp. An operator-precedence (shunting-
// yard) parser with an operand stack and an operator stack replaces recursive
// descent, so the nesting depth of the text is limited by memory only. From
// loosest to tightest: "+", "&", ":", concatenation (juxtaposition), the prefix
// marks "~" and "!", and the postfix marks "*" and "?", which apply at once to
// the item just read. Two-operand levels associate to the left.
// Tested by tests/library/reex_parser_test.cpp.
#include <string>
#include <string_view>
#include <vector>

#include "common/budget.h"
#include "common/symbols.h"
#include "common/text_errors.h"
#include "reex/reex.h"

namespace orvex {

namespace {

enum class TokenType : std::uint8_t {
  Symbol,
  Epsilon,
  EmptySet,
  SigmaS,
  SigmaP,
  Plus,
  Ampersand,
  Colon,
  Tilde,
  Bang,
  Star,
  Question,
  LeftParen,
  RightParen,
  End,
};

struct Token {
  TokenType type;
  std::size_t position;  // byte offset of the token's first character
  std::size_t length;    // bytes; 0 for the end of the text
};

bool isSymbolCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Blanks, tabs, form feeds and line breaks separate tokens and are skipped.
bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\n' || c == '\r'; }

// Reads tokens on demand, so an error is reported at the first fault in text order.
class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

  Token next() {
    ticker_.tick();
    while (pos_ < text_.size() && isSkipped(text_[pos_])) {
      ticker_.tick();
      ++pos_;
    }
    if (pos_ >= text_.size()) return {TokenType::End, pos_, 0};
    const char c = text_[pos_];
    if (isSymbolCharacter(c)) return take(TokenType::Symbol, 1);
    switch (c) {
      case '+': return take(TokenType::Plus, 1);
      case '&': return take(TokenType::Ampersand, 1);
      case ':': return take(TokenType::Colon, 1);
      case '~': return take(TokenType::Tilde, 1);
      case '!': return take(TokenType::Bang, 1);
      case '*': return take(TokenType::Star, 1);
      case '?': return take(TokenType::Question, 1);
      case '(': return take(TokenType::LeftParen, 1);
      case ')': return take(TokenType::RightParen, 1);
      case '@': return constant();
      default: throw TextSyntaxError::unexpectedCharacter(text_, pos_);
    }
  }

 private:
  Token take(TokenType type, std::size_t length) {
    const Token token{type, pos_, length};
    pos_ += length;
    return token;
  }

  Token constant() {
    const std::string_view rest = text_.substr(pos_);
    if (rest.starts_with(Epsilon)) return take(TokenType::Epsilon, Epsilon.size());
    if (rest.starts_with(EmptySet)) return take(TokenType::EmptySet, EmptySet.size());
    if (rest.starts_with(SigmaS)) return take(TokenType::SigmaS, SigmaS.size());
    if (rest.starts_with(SigmaP)) return take(TokenType::SigmaP, SigmaP.size());
    throw TextSyntaxError::unexpectedCharacter(text_, pos_);
  }

  std::string_view text_;
  std::size_t pos_ = 0;  // next unread byte
  WorkTicker ticker_;    // one unit per token and per skipped character
};

// Operators waiting on the operator stack, with "(" as a barrier.
enum class Operator : std::uint8_t { Disj, Conj, Shuffle, Concat, Compl, ShuffleU, Group };

int precedence(Operator op) {
  switch (op) {
    case Operator::Disj: return 1;
    case Operator::Conj: return 2;
    case Operator::Shuffle: return 3;
    case Operator::Concat: return 4;
    case Operator::Compl:
    case Operator::ShuffleU: return 5;
    case Operator::Group: return 0;
  }
  return 0;
}

constexpr std::string_view kOperandExpected = "a symbol, a constant, '(', '~' or '!'";
constexpr std::string_view kOperatorExpected = "an operator, '*', '?' or the end of the text";
constexpr std::string_view kCloseExpected = "')' or an operator";

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text), lexer_(text) {}

  RegExpPtr parse() {
    bool expectOperand = true;
    for (;;) {
      const Token token = lexer_.next();
      if (expectOperand) {
        expectOperand = !startOperand(token);
        continue;
      }
      switch (token.type) {
        case TokenType::Star:
          operands_.back() = std::make_shared<CStar>(std::move(operands_.back()));
          break;
        case TokenType::Question:
          operands_.back() = std::make_shared<COption>(std::move(operands_.back()));
          break;
        case TokenType::Plus:
          pushBinary(Operator::Disj);
          expectOperand = true;
          break;
        case TokenType::Ampersand:
          pushBinary(Operator::Conj);
          expectOperand = true;
          break;
        case TokenType::Colon:
          pushBinary(Operator::Shuffle);
          expectOperand = true;
          break;
        case TokenType::RightParen:
          reduceDownTo(1);
          if (operators_.empty()) throw unexpected(token, kOperatorExpected);
          operators_.pop_back();
          break;
        case TokenType::End:
          reduceDownTo(1);
          if (!operators_.empty()) throw unexpected(token, kCloseExpected);
          return std::move(operands_.back());
        default:
          // Juxtaposition: the token begins the right operand of a concatenation.
          pushBinary(Operator::Concat);
          expectOperand = !startOperand(token);
          break;
      }
    }
  }

 private:
  // Handles a token where an operand must begin; true when it completed one.
  bool startOperand(const Token& token) {
    switch (token.type) {
      case TokenType::Symbol:
        operands_.push_back(std::make_shared<CAtom>(std::string(1, text_[token.position])));
        return true;
      case TokenType::Epsilon: operands_.push_back(std::make_shared<CEpsilon>()); return true;
      case TokenType::EmptySet: operands_.push_back(std::make_shared<CEmptySet>()); return true;
      case TokenType::SigmaS: operands_.push_back(std::make_shared<CSigmaS>()); return true;
      case TokenType::SigmaP: operands_.push_back(std::make_shared<CSigmaP>()); return true;
      case TokenType::LeftParen: operators_.push_back(Operator::Group); return false;
      case TokenType::Tilde: operators_.push_back(Operator::Compl); return false;
      case TokenType::Bang: operators_.push_back(Operator::ShuffleU); return false;
      default: throw unexpected(token, kOperandExpected);
    }
  }

  // Left associativity: equal precedence is reduced before the new operator.
  void pushBinary(Operator op) {
    reduceDownTo(precedence(op));
    operators_.push_back(op);
  }

  // Applies stacked operators binding at least as tightly as minPrecedence,
  // stopping at an open group.
  void reduceDownTo(int minPrecedence) {
    while (!operators_.empty() && operators_.back() != Operator::Group &&
           precedence(operators_.back()) >= minPrecedence) {
      ticker_.tick();
      apply(operators_.back());
      operators_.pop_back();
    }
  }

  void apply(Operator op) {
    RegExpPtr right = std::move(operands_.back());
    operands_.pop_back();
    switch (op) {
      case Operator::Compl: operands_.push_back(std::make_shared<Compl>(std::move(right))); return;
      case Operator::ShuffleU: operands_.push_back(std::make_shared<CShuffleU>(std::move(right))); return;
      default: break;
    }
    RegExpPtr& left = operands_.back();
    switch (op) {
      case Operator::Disj: left = std::make_shared<CDisj>(std::move(left), std::move(right)); return;
      case Operator::Conj: left = std::make_shared<CConj>(std::move(left), std::move(right)); return;
      case Operator::Shuffle: left = std::make_shared<CShuffle>(std::move(left), std::move(right)); return;
      default: left = std::make_shared<CConcat>(std::move(left), std::move(right)); return;
    }
  }

  UnexpectedToken unexpected(const Token& token, std::string_view expected) const {
    return UnexpectedToken(std::string(text_.substr(token.position, token.length)), std::string(expected),
                           locateInText(text_, token.position));
  }

  std::string_view text_;
  Lexer lexer_;
  std::vector<RegExpPtr> operands_;   // finished items, innermost last
  std::vector<Operator> operators_;   // pending operators and open groups
  WorkTicker ticker_;                 // one unit per operator applied
};

}  // namespace

RegExpPtr str2regexp(std::string_view s, RegExpSyntax parser, const std::optional<SymbolSet>& sigma, bool strict) {
  static_cast<void>(parser);  // the infix grammar is the only one
  RegExpPtr root = Parser(s).parse();
  if (sigma) {
    root->setSigma(sigma, strict);
  } else {
    root->setSigma(root->setOfSymbols(), false);
  }
  return root;
}

}  // namespace orvex
