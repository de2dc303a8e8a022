/*
 * Makes tokens from the scanner's rule numbers and gives tokens a printed form, using one table
 * indexed by rule and one by kind.
 */
#include "reader/token.h"

#include <array>

namespace Lexer {
namespace {

constexpr int kFirstTokenRule = 2;  // Rules 0 and 1 skip white space and comments.

// Indexed by the rule number minus 2, which is not the order of TokenKind: rule 4 gives TokenAnd,
// the fourth kind there.
constexpr std::array kTokenOfRule = {
    TokenFalse,  TokenTrue,   TokenAnd,    TokenOr,     TokenImplies,  TokenIff,
    TokenXor,    TokenNot,    TokenNext,   TokenFuture, TokenGlobally, TokenUntil,
    TokenWUntil, TokenLParen, TokenRParen, TokenSemi,   TokenVar};

// In the order of TokenKind.
constexpr std::array kTokenNames = {
    "TokenFalse",  "TokenTrue",   "TokenNot",    "TokenAnd",    "TokenOr",       "TokenImplies",
    "TokenIff",    "TokenXor",    "TokenNext",   "TokenFuture", "TokenGlobally", "TokenUntil",
    "TokenWUntil", "TokenLParen", "TokenRParen", "TokenSemi",   "TokenVar"};

}  // namespace

Token lex_action(int rule, std::string_view matched) {
  const TokenKind kind = kTokenOfRule.at(rule - kFirstTokenRule);
  // The other kinds keep no text, so two tokens of such a kind compare equal.
  return {kind, std::string(kind == TokenVar ? matched : "")};
}

std::string show(const Token& token) {
  const std::string name = kTokenNames.at(static_cast<size_t>(token.kind));
  return token.kind == TokenVar ? name + " \"" + token.text + "\"" : name;
}

}  // namespace Lexer
