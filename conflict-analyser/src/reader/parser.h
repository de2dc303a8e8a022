// The LR parser of one section of a specification.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "reader/token.h"
#include "tableau/formula.h"

namespace Parser {

// The formulas of the text, in its order. The whole text is scanned first, so a "lexical error"
// anywhere wins over a parse error.
std::vector<Formula> parseSpecification(std::string_view text);

std::vector<Formula> parseSpecFromTokenStream(std::span<const Lexer::Token> tokens);

// Fails with "Parse error" and the tokens from the offending one on.
[[noreturn]] void parseError(std::span<const Lexer::Token> remaining);

}  // namespace Parser
