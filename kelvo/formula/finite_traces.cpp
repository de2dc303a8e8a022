// Formulas read over finite traces.

#include "formula/connectives.h"

namespace kelvo {
namespace {

// The And or Or f over the transformed operands, left first.
kelvo_formula* rebuilt(kelvo_formula* f, kelvo_formula* (kelvo_formula::*transform)()) {
  // A separate statement fixes the order, which is unspecified between the arguments of one call.
  kelvo_formula* left = (f->l_kf()->*transform)();
  return kelvo_formula::make(f->oper(), left, (f->r_kf()->*transform)());
}

}  // namespace

std::string kelvo_formula::ltlf2ltl() const {
  // Tail marks the positions of the finite trace: it holds now and up to some point, and never
  // from there on. A trace of 3 positions has Tail at 0, 1 and 2.
  return ltlf2ltlTranslate() + " & (Tail & (Tail U G ! Tail))";
}

std::string kelvo_formula::ltlf2ltlTranslate() const {
  switch (_op) {
    case Or:
    case And:
      return "(" + _left->ltlf2ltlTranslate() + " " + names[_op] + " " +
             _right->ltlf2ltlTranslate() + ")";
    case Next:
      // The next position must still be in the trace, so this fails at the last one.
      return "(X (Tail & " + _right->ltlf2ltlTranslate() + "))";
    case Until:
      return "(" + _left->to_string() + " U (Tail & " + _right->ltlf2ltlTranslate() + "))";
    case Release:
      // Past the end, ! Tail stands in for the right operand, which therefore has to hold only
      // within the trace.
      return "(" + _left->to_string() + " R (! Tail | " + _right->ltlf2ltlTranslate() + "))";
    default:
      return to_string();
  }
}

// Evaluates the formula at the last position of a trace: Next fails there, WNext holds, and Until
// and Release come down to their right operand. A negated literal counts only when the set
// contains it, not because its atom is absent.
bool kelvo_formula::model(const kf_prt_set& literals) const {
  if (_op == Or) return _left->model(literals) || _right->model(literals);
  if (_op == And) return _left->model(literals) && _right->model(literals);
  if (_op == Until || _op == Release) return _right->model(literals);
  if (_op == False || _op == Next || _op == Undefined) return false;
  return _op == True || _op == WNext || literals.contains(this);
}

kelvo_formula* kelvo_formula::ofr() {
  // Not simplified here, so constants stay in the result; `off` simplifies what it gets.
  if (is_junction()) return rebuilt(this, &kelvo_formula::ofr);
  if (_op == Next || _op == WNext) return FALSE();
  return _op == Until || _op == Release ? _right->ofr() : this;
}

kelvo_formula* kelvo_formula::ofg() {
  if (is_junction()) return rebuilt(this, &kelvo_formula::ofg)->simplify();
  if (_op == Next || _op == WNext) return _op == Next ? FALSE() : TRUE();
  return _op == Until || _op == Release ? _right->ofg() : this;
}

kelvo_formula* kelvo_formula::off() {
  if (is_junction()) return rebuilt(this, &kelvo_formula::off)->simplify();
  if (_op == Release) return _right->ofr()->simplify();
  return _op == Next || _op == WNext || _op == Until ? _right->off() : this;
}

// Reduces the formula to a demand on the current position. Next asks for nothing, so (X a) & b
// folds to b, while a U b becomes a | b.
kelvo_formula* kelvo_formula::cf() {
  if (_op == Next) return TRUE();
  if (_op == Release) return _right->cf();
  if (_left == nullptr) return this;
  kelvo_formula* left = _left->cf();
  kelvo_formula* right = _right->cf();
  // An Until cannot hold without its right operand, so False there decides it; the Or below would
  // wrongly leave the left one.
  if (_op == Until && right->_op == False) return right;
  return fold(_op == And ? And : Or, left, right);
}

}  // namespace kelvo
