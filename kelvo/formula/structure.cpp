// Structural queries on formulas.

#include "formula/kelvo_formula.h"
#include "formula/messages.h"
#include "formula/walk.h"

namespace kelvo {
namespace {

// Whether `test` holds for a node at position `pos` of f.
template <class Test>
bool at_position(kelvo_formula* f, kelvo_formula::poskind pos, int op, const Test& test) {
  switch (pos) {
    case kelvo_formula::Left:
      return f->oper() == op && f->l_kf() != nullptr && test(f->l_kf());
    case kelvo_formula::Right:
      return f->oper() == op && f->r_kf() != nullptr && test(f->r_kf());
    case kelvo_formula::All:
      for (; f != nullptr && f->oper() == op; f = f->r_kf()) {
        // A left operand may hold a chain of its own, so (a | b) | c is searched down to a, b and
        // c.
        if (f->l_kf() != nullptr && at_position(f->l_kf(), pos, op, test)) return true;
      }
      // The end of the chain is an element too. A formula without `op` at its top is its own
      // single element, so b counts as contained in b.
      return f != nullptr && test(f);
  }
  print_error("can't analyse this position!");
  return false;
}

}  // namespace

bool kelvo_formula::is_cosafety() const {
  if (release_free()) return true;
  // Next has no left operand and is therefore handled apart from the binary operators.
  if (is_junction() || _op == Until) return _left->is_cosafety() && _right->is_cosafety();
  return _op == Next ? _right->is_cosafety() : _op != Release;
}

bool kelvo_formula::is_global() {
  return std::ranges::all_of(leaves(), &kelvo_formula::is_globally);
}

kf_prt_set kelvo_formula::leaves() {
  // This starts a walk, so it must not be called from the visitor of another walk.
  return frontier(unique(), [](const kelvo_formula* f) { return f->is_junction(); });
}

bool kelvo_formula::contain(poskind pos, int op, kelvo_formula* f) {
  // Both sides go through `unique`, so f need not be the table's own node.
  return at_position(this, pos, op, [f](kelvo_formula* x) { return x->unique() == f->unique(); });
}

bool kelvo_formula::contain(poskind pos1, int op1, poskind pos2, int op2, kelvo_formula* f) {
  return at_position(this, pos1, op1, [=](kelvo_formula* x) { return x->contain(pos2, op2, f); });
}

}  // namespace kelvo
