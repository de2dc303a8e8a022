// Formulas as sets of conjuncts and as chains.

#include "formula/connectives.h"
#include "formula/walk.h"

namespace kelvo {

kf_prt_set kelvo_formula::tree_elements(int op) {
  return frontier(unique(), [op](const kelvo_formula* f) { return f->_op == op; });
}

// Follows right operands only. `a & (b & c)` gives a, b, c, but `(a & b) & c` gives `a & b` and c.
// The walk ends after the first link without `op`, which is itself the last element. Order and
// duplicates are kept.
std::vector<kelvo_formula*> kelvo_formula::chain_elements(int op) {
  std::vector<kelvo_formula*> elements;
  for (kelvo_formula* link = this; link != nullptr; link = link->kf_next(op)) {
    elements.push_back(link->kf_now(op));
  }
  return elements;
}

kf_prt_set kelvo_formula::get_alphabet() {
  // Leaves have no right operand. WNext has one but counts as a leaf here, so the atoms below it
  // are not reached through it.
  const auto is_inner = [](const kelvo_formula* f) {
    return f->_right != nullptr && f->_op != WNext;
  };
  return frontier(unique(), is_inner).filter([](const kelvo_formula* f) {
    return !f->is_constant() && !f->is_until_marked();
  });
}

kf_prt_set kelvo_formula::until_conjuncts() {
  return to_set().filter([](const kelvo_formula* f) { return f->_op == Until; });
}

kf_prt_set kelvo_formula::get_until_flags() {
  return to_set().filter(&kelvo_formula::is_until_marked);
}

kelvo_formula* kelvo_formula::erase_next_global(kf_prt_set& erased) {
  if (_op == And) {
    kelvo_formula* left = _left->erase_next_global(erased);
    // Both sides are walked before joining, so `erased` is filled from the whole And tree. A null
    // side means that all of it was erased.
    return conjoin(left, _right->erase_next_global(erased));
  }
  if (_op != Next || !_right->is_globally()) return this;
  erased.insert(this);
  return nullptr;
}

void kelvo_formula::complete(kf_prt_set& literals) {
  kf_prt_set missing = get_alphabet();
  for (kelvo_formula* literal : literals) {
    // A negated literal keeps its atom on the right, so either polarity settles the atom. With
    // atoms a and b, {!a} becomes {!a, b}: an unmentioned atom is added as true.
    missing.erase(literal->_right != nullptr ? literal->_right : literal);
  }
  literals.erase(TRUE());
  literals.insert(missing);
}

// Markers turn into true, and true sides are dropped on the way up: with a marker m, `(m & a) & b`
// becomes `a & b`. If nothing else is left the result is TRUE, not null.
kelvo_formula* kelvo_formula::normal() {
  if (_op != And) return is_until_marked() ? TRUE() : unique();
  kelvo_formula* left = _left->normal();
  kelvo_formula* right = _right->normal();
  if (left->_op == True) return right;
  return right->_op == True ? left : make_and(left, right);
}

}  // namespace kelvo
