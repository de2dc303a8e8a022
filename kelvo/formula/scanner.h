// The scanner of formula texts.
#pragma once

#include <string_view>

#include "formula/ltl_formula.h"

namespace kelvo {

// Operators, constants and identifiers have the code of their parse-tree node (`node_type`) as
// their token code; these are the other tokens.
enum token_code { end_of_text = 0, left_parenthesis = eEQUIV + 1, right_parenthesis };

// The value of an identifier token: its text.
using YYSTYPE = std::string_view;

// Takes the next token off the front of `text` by longest match, skipping blanks, and returns its
// code. Throws `input_error` at a byte that begins no token.
int yylex(YYSTYPE& value, std::string_view& text);

}  // namespace kelvo
