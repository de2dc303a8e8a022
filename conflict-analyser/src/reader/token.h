// The tokens of the formula syntax.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Lexer {

enum class TokenKind : uint8_t {
  TokenFalse,
  TokenTrue,
  TokenNot,
  TokenAnd,
  TokenOr,
  TokenImplies,
  TokenIff,
  TokenXor,
  TokenNext,
  TokenFuture,
  TokenGlobally,
  TokenUntil,
  TokenWUntil,
  TokenLParen,
  TokenRParen,
  TokenSemi,
  TokenVar,
};
using enum TokenKind;

struct Token {
  TokenKind kind;
  std::string text = {};  // Of a TokenVar: the identifier.

  bool operator==(const Token&) const = default;
};

// The action of token rule `rule` (2 to 18): the token for the text that the rule matched.
Token lex_action(int rule, std::string_view matched);

std::string show(const Token& token);

}  // namespace Lexer
