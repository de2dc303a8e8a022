/*
 * Keeps the registry of items and atoms and does the arithmetic on when, and how often, each atom
 * occurrence is needed. A tree grows from its leaves, and each temporal operator then adjusts what
 * lies below it by shifting positions, removing them or making occurrences recur. An item's own
 * position sums up its operands, which lets a shift or removal skip subtrees with nothing left to
 * move, so it is settled again after each shift.
 */
#include "formula/obligation/olg_item.h"

namespace kelvo {
namespace {

using enum kelvo_formula::opkind;

// Only an And can lack a position and still hold atoms that have one.
bool may_hold_positions(const olg_item* item) {
  return item != nullptr && (item->_pos != no_position || item->_op == And);
}

}  // namespace

// Holds pointers rather than items, so addresses already handed out stay valid while the vector
// grows.
std::vector<std::unique_ptr<olg_item>> olg_item::_items;

olg_item* olg_item::registered(opkind op, olg_item* left, olg_item* right, olg_atom* atom) {
  return _items.emplace_back(std::make_unique<olg_item>(op, 0, left, right, atom)).get();
}

olg_atom* olg_item::registered(const olg_atom& atom) {
  return _atoms.emplace_back(std::make_unique<olg_atom>(atom)).get();
}

void olg_item::destroy() {
  // The registry serves all trees, so this ends the life of every pointer that `registered` has
  // returned.
  _items.clear();
  _atoms.clear();
}

olg_item* olg_item::of_formula(const kelvo_formula* f, bool inf) {
  if (f->is_junction()) {
    olg_item* left = of_formula(f->l_kf(), inf);
    return registered(static_cast<opkind>(f->oper()), left, of_formula(f->r_kf(), inf));
  }
  const bool negated = f->oper() == Not;
  // Whatever is neither a junction nor a Not is taken for an atom, with its operator number as the
  // code.
  const int var = (negated ? f->r_kf() : f)->oper();
  olg_atom* atom = registered(inf ? olg_atom{var, 0, olg_atom::Onwards}
                                  : olg_atom{var, no_position, olg_atom::Infinite});
  return registered(negated ? Not : Literal, nullptr, nullptr, atom);
}

void olg_item::settle_pos() {
  // Operands at 1 and 1 give 1, while 0 and 1 give `no_position`. An And then leaves its atoms
  // their own positions.
  _pos = _left->_pos == _right->_pos ? _left->_pos : no_position;
  if (_op == Or && _pos == no_position) off_pos(below_or);
}

void olg_item::plus_pos() {
  if (!may_hold_positions(this)) return;
  if (_atom != nullptr) _pos = _atom->_pos < 0 ? no_position : ++_atom->_pos;
  if (_left == nullptr) return;
  _left->plus_pos();
  _right->plus_pos();
  // An Or that loses its position here is passed over by every later shift, so its atoms must not
  // keep theirs.
  settle_pos();
}

void olg_item::off_pos(off_mode mode) {
  if (_atom != nullptr) {
    if (mode == below_or) {
      _atom->_freq = olg_atom::Once;
      // An atom that is already unplaced keeps what an earlier call saved.
      if (_atom->_pos != no_position) {
        _atom->_saved = true;
        _atom->_saved_pos = _atom->_pos;
      }
    } else {
      // The frequency stays: in F G a, the atom still holds onwards from some moment, but that
      // moment is unknown, so no position is saved.
      _atom->_saved = false;
      _atom->_saved_pos = _pos = no_position;
    }
    _atom->_pos = no_position;
  }
  if (may_hold_positions(_left)) _left->off_pos(mode);
  if (may_hold_positions(_right)) _right->off_pos(mode);
}

void olg_item::unonce_freq() {
  for_each_occurrence([](const olg_item& item) {
    olg_atom& atom = *item._atom;
    if (atom._freq != olg_atom::Once) return;
    // Under G, an atom with a position is needed from there on. One without is needed again after
    // every moment, hence infinitely often.
    atom._freq = atom._pos >= 0 ? olg_atom::Onwards : olg_atom::Infinite;
  });
}

bool olg_item::is_more() const {
  if (_atom != nullptr) return _atom->_freq == olg_atom::Onwards;
  // A constant has neither atom nor operands and gives false.
  return _left != nullptr && _left->is_more() && _right->is_more();
}

}  // namespace kelvo
