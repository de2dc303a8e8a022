// Folding constant operands out of Ands and Ors, whatever stands for the operands.
#pragma once

#include "formula/kelvo_formula.h"

namespace kelvo {

// Whether the constant `code` (True, False, or any other code for none) decides an And or Or
// (`op`) whatever the other operand is.
constexpr bool is_absorbing(int op, int code) {
  return code == (op == kelvo_formula::And ? kelvo_formula::False : kelvo_formula::True);
}
constexpr bool is_neutral(int op, int code) {
  return code == (op == kelvo_formula::And ? kelvo_formula::True : kelvo_formula::False);
}

// The And or Or (`op`) of two operands, or the one operand it comes down to when the other is a
// constant, or is decided by a constant. `constant` gives an operand's code, `make` builds the
// junction of two operands that stay.
template <class Operand, class Constant, class Make>
Operand fold_junction(int op, Operand left, Operand right, const Constant& constant,
                      const Make& make) {
  const int left_code = constant(left), right_code = constant(right);
  if (is_absorbing(op, left_code) || is_neutral(op, right_code)) return left;
  if (is_absorbing(op, right_code) || is_neutral(op, left_code)) return right;
  return make(std::move(left), std::move(right));
}

}  // namespace kelvo
