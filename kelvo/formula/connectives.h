// Short ways to build canonical formulas.
#pragma once

#include "formula/constant_folding.h"

namespace kelvo {

// The node as it stands.

inline kelvo_formula* make_and(kelvo_formula* a, kelvo_formula* b) {
  return kelvo_formula::make(kelvo_formula::And, a, b);
}
inline kelvo_formula* make_or(kelvo_formula* a, kelvo_formula* b) {
  return kelvo_formula::make(kelvo_formula::Or, a, b);
}
inline kelvo_formula* make_not(kelvo_formula* f) {
  return kelvo_formula::make(kelvo_formula::Not, nullptr, f);
}
inline kelvo_formula* make_next(kelvo_formula* f) {
  return kelvo_formula::make(kelvo_formula::Next, nullptr, f);
}

// The negation, never a Not over a Not.
inline kelvo_formula* complement(kelvo_formula* f) {
  return f->oper() == kelvo_formula::Not ? f->r_kf() : make_not(f);
}

// An And or Or (`op`) in which a constant operand is folded away.
inline kelvo_formula* fold(int op, kelvo_formula* a, kelvo_formula* b) {
  return fold_junction(
      op, a, b, [](const kelvo_formula* f) { return f->oper(); },
      [op](kelvo_formula* left, kelvo_formula* right) {
        return kelvo_formula::make(op, left, right);
      });
}
inline kelvo_formula* fold_and(kelvo_formula* a, kelvo_formula* b) {
  return fold(kelvo_formula::And, a, b);
}
inline kelvo_formula* fold_or(kelvo_formula* a, kelvo_formula* b) {
  return fold(kelvo_formula::Or, a, b);
}

// An And or Or of the operands that are present; null when both are null.
inline kelvo_formula* join(int op, kelvo_formula* a, kelvo_formula* b) {
  if (a == nullptr || b == nullptr) return a == nullptr ? b : a;
  return kelvo_formula::make(op, a, b);
}
inline kelvo_formula* conjoin(kelvo_formula* a, kelvo_formula* b) {
  return join(kelvo_formula::And, a, b);
}
inline kelvo_formula* disjoin(kelvo_formula* a, kelvo_formula* b) {
  return join(kelvo_formula::Or, a, b);
}

// The left-nested And or Or chain of `elements`; null when there are none.
template <class Range>
kelvo_formula* chain(int op, const Range& elements) {
  kelvo_formula* result = nullptr;
  for (kelvo_formula* element : elements) result = join(op, result, element);
  return result;
}

}  // namespace kelvo
