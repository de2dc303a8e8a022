// The parser of formula texts.
#pragma once

#include <string_view>

#include "formula/ltl_formula.h"

namespace kelvo {

// The parse tree of the one formula in `text`. Prefix operators bind tightest; the infix operators
// are left-associative and bind, from tight to loose: U, R, &, |, ->, <->.
// Throws `input_error` at the first offending token.
parse_tree getAST(std::string_view text);

}  // namespace kelvo
