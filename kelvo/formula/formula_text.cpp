/*
 * Writes formulas as parenthesised infix or as prefix text. Each form has one recursive walker
 * that appends to a shared string, so no partial strings are joined, and the stack use grows with
 * the depth of the formula. Operator and atom texts both come from `names`, indexed by the
 * operator code.
 */
#include "formula/formula_text.h"

#include <iostream>

namespace kelvo {
namespace {

void append_infix(const kelvo_formula* f, std::string& text) {
  // A unary node has no left operand, so it comes out as `(! a)` and a binary one as `(a & b)`.
  // Leaves get no parentheses.
  const bool is_compound = f->l_kf() != nullptr || f->r_kf() != nullptr;
  if (is_compound) text += '(';
  if (f->l_kf() != nullptr) {
    append_infix(f->l_kf(), text);
    text += ' ';
  }
  text += kelvo_formula::names[f->oper()];
  if (f->r_kf() != nullptr) {
    text += ' ';
    append_infix(f->r_kf(), text);
  }
  if (is_compound) text += ')';
}

// Null operands are skipped: `(a & (! b))` becomes `& a ! b`.
void append_prefix(const kelvo_formula* f, std::string& text) {
  text += kelvo_formula::names[f->oper()];
  for (const kelvo_formula* operand : {f->l_kf(), f->r_kf()}) {
    if (operand == nullptr) continue;
    text += ' ';
    append_prefix(operand, text);
  }
}

}  // namespace

std::string kelvo_formula::to_string() const {
  std::string text;
  append_infix(this, text);
  return text;
}

std::string kelvo_formula::to_RPN() const {
  std::string text;
  append_prefix(this, text);
  return text;
}

// The last element gets the terminator too, so a and b with a comma give `a,b,`.
std::string element_texts(const kf_prt_set& set, std::string_view terminator) {
  std::string text;
  for (const kelvo_formula* f : set) {
    append_infix(f, text);
    text += terminator;
  }
  return text;
}

void kelvo_formula::print_all_formulas() {
  for (const kelvo_formula* f : all_kfs.nodes()) {
    std::cout << f->to_string() << " : address=" << f << '\n';
  }
}

}  // namespace kelvo
