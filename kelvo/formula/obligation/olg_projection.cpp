// Projections of obligation trees, and the test for an unsatisfiable one.

#include "formula/constant_folding.h"
#include "formula/failure.h"
#include "formula/obligation/olg_item.h"

namespace kelvo {
namespace {

using enum kelvo_formula::opkind;

// `substitute` hands out the addresses of these two. They live outside the registry, so
// `olg_item::destroy` leaves them alone.
olg_item true_item(kelvo_formula::True, 0, nullptr, nullptr, nullptr);
olg_item false_item(kelvo_formula::False, 0, nullptr, nullptr, nullptr);

// The tree with every occurrence replaced by what `replace` gives for it, and constants folded. The
// Ors and Ands are new, so that solving the result leaves the numbers and model of the source
// alone.
template <class Replace>
olg_item* substitute(olg_item* item, const Replace& replace, const char* bad_operator) {
  // Relies on the enumeration placing the operators of an obligation item no later than And.
  if (item->_op > And) throw run_error(bad_operator);
  if (item->_atom != nullptr) return replace(item);
  if (item->_left == nullptr) return item;

  // Left before right, in separate statements, because `proj_loc` numbers the occurrences in the
  // order in which they are replaced.
  olg_item* left = substitute(item->_left, replace, bad_operator);
  olg_item* right = substitute(item->_right, replace, bad_operator);
  return fold_junction(
      item->_op, left, right, [](const olg_item* x) { return x->_op; },
      [op = item->_op](olg_item* kept_left, olg_item* kept_right) {
        return olg_item::registered(op, kept_left, kept_right);
      });
}

constexpr const char* bad_projection_operator =
    "Computing projection error: Unrecoginized operator in olg_item";

bool is_kept(const olg_atom& atom, olg_item::projection_kind kind, int value) {
  const bool onwards = atom._freq == olg_atom::Onwards;
  switch (kind) {
    case olg_item::all_onwards:
      // Whatever their starting points, all `Onwards` atoms overlap from some moment on, so even
      // unplaced ones can be tested together.
      return onwards;
    case olg_item::at_position:
      // For position 3 this keeps atoms at 3 and `Onwards` atoms that started at 0 to 3. An
      // `Onwards` atom without a position is left out, since it may start later.
      return atom._pos == value || (onwards && atom._pos >= 0 && atom._pos <= value);
    case olg_item::unplaced_atom:
      // The moment of an unplaced atom is unknown, so it can be combined only with what holds from
      // the very first moment.
      return (atom._var == value && atom._pos == no_position) || atom.holds_always();
    case olg_item::recurring_atom:
      // An `Infinite` atom comes up again after every `Onwards` atom has started, so all of these
      // count.
      return (atom._var == value && atom._freq == olg_atom::Infinite) || onwards;
  }
  return false;
}

// Tries the projections of one tree in turn.
class projection_test {
 public:
  explicit projection_test(olg_item* root) : _root(root) {
    root->for_each_occurrence([this](const olg_item&) { ++_size; });
  }

  bool finds_unsat() {
    // One unsatisfiable projection is enough. False from the whole test means that no
    // contradiction was found, not that the tree is satisfiable.
    if (refutes(_root->proj(olg_item::all_onwards, 0))) return true;
    for (int position : _root->get_pos(olg_item::positions)) {
      if (can_afford() && refutes(_root->proj(olg_item::at_position, position))) return true;
    }
    return some_occurrence(olg_item::unplaced_atoms, olg_item::unplaced_atom,
                           olg_item::count_unplaced) ||
           some_occurrence(olg_item::recurring_atoms, olg_item::recurring_atom,
                           olg_item::count_recurring);
  }

 private:
  // There can be a projection for each occurrence, each about as large as the tree. The test is a
  // shortcut, so on a huge tree it gives up rather than take quadratic time.
  static constexpr size_t most_occurrences_projected = 5000000;

  bool can_afford() const { return _spent < most_occurrences_projected; }

  bool refutes(olg_item* projection) {
    // Charges the size of the source tree, even where the projection has folded to something
    // smaller.
    _spent += _size;
    return !projection->SATCall();
  }

  // Two occurrences without a position may be needed at different moments, so each is tried alone.
  bool some_occurrence(olg_item::value_kind atoms, olg_item::projection_kind kind,
                       olg_item::count_mode mode) {
    // For these kinds `get_pos` returns atom codes, not positions.
    for (int var : _root->get_pos(atoms)) {
      if (!can_afford()) break;
      // This projection is not tested itself. For F a & F (not a) it holds both occurrences and
      // would look contradictory, although each can be met at its own moment.
      olg_item* projection = _root->proj(kind, var);
      const int occurrences = projection->get_max_loc(mode, var);
      _spent += _size;
      for (int index = 0; index < occurrences && can_afford(); ++index) {
        // Every walk of `proj_loc` numbers from 0 again.
        int counter = 0;
        if (refutes(projection->proj_loc(index, var, counter))) return true;
      }
    }
    return false;
  }

  olg_item* _root;
  size_t _size = 0;
  size_t _spent = 0;
};

// Whether `base` is satisfiable together with one literal.
bool admits(olg_item* base, int var, bool positive) {
  // Position and frequency do not matter here, as `SATCall` looks at codes and signs. `base` must
  // not be a constant, because it becomes an operand of the And.
  olg_atom* atom = olg_item::registered(olg_atom{var, 0, olg_atom::Once});
  olg_item* literal = olg_item::registered(positive ? Literal : Not, nullptr, nullptr, atom);
  return olg_item::registered(And, base, literal)->SATCall();
}

}  // namespace

olg_item* olg_item::proj(projection_kind kind, int value) {
  // Negation occurs only at the leaves, so taking an occurrence as true can only weaken the tree.
  // A contradiction that remains is therefore one of the kept obligations.
  const auto keep = [=](olg_item* x) { return is_kept(*x->_atom, kind, value) ? x : &true_item; };
  return substitute(this, keep, bad_projection_operator);
}

olg_item* olg_item::proj_loc(int index, int var, int& counter) {
  const auto keep = [&](olg_item* x) {
    // The order of the tests matters: an atom that always holds is kept before the counter is
    // touched, so it uses up no number.
    const bool kept = x->_atom->holds_always() || (x->_atom->_var == var && counter++ == index);
    return kept ? x : &true_item;
  };
  return substitute(this, keep, "Computing projection Error!");
}

olg_item* olg_item::replace_inf_item(int var, bool positive) {
  const auto replace = [=](olg_item* x) {
    // The sign must match too, so the opposite literal of the same atom stays.
    const bool matches = x->_op == (positive ? Literal : Not) && x->_atom->_var == var &&
                         x->_atom->_freq == olg_atom::Infinite;
    return matches ? &false_item : x;
  };
  return _op > And ? this : substitute(this, replace, bad_projection_operator);
}

std::set<int> olg_item::get_pos(value_kind kind) const {
  std::set<int> values;
  for_each_occurrence([&](const olg_item& item) {
    const olg_atom& atom = *item._atom;
    if (kind == positions && atom._pos != no_position) values.insert(atom._pos);
    if (kind == unplaced_atoms && atom._pos == no_position) values.insert(atom._var);
    if (kind == recurring_atoms && atom._freq == olg_atom::Infinite) values.insert(atom._var);
  });
  return values;
}

int olg_item::get_max_loc(count_mode mode, int var) const {
  // The -1 for True and the 0 for an absent atom both give the caller's loop no pass.
  int count = is_true() ? -1 : 0;
  for_each_occurrence([&](const olg_item& item) {
    const olg_atom& atom = *item._atom;
    count += atom._var == var &&
             (mode == count_unplaced ? atom._pos == no_position : atom._freq == olg_atom::Infinite);
  });
  return count;
}

std::set<int> olg_item::get_atoms() const {
  std::set<int> atoms;
  for_each_occurrence([&](const olg_item& item) { atoms.insert(item._atom->_var); });
  return atoms;
}

bool olg_item::unsat() { return projection_test(this).finds_unsat(); }

void olg_item::change_freq() {
  // Descends through Ands alone, since an occurrence below an Or may not be needed. A disjunct
  // left over after its Or was folded has become a conjunct, so its saved position counts again.
  // The atoms are changed in place, also for other trees that share them.
  if (_op == And) {
    _left->change_freq();
    _right->change_freq();
  } else if (_atom != nullptr && _atom->_freq == olg_atom::Infinite && _atom->_saved) {
    _atom->_freq = olg_atom::Onwards;
    _atom->_pos = _atom->_saved_pos;
  }
}

bool olg_item::unsat2() {
  olg_item* root = this;
  olg_item* base = proj(all_onwards, 0);
  std::set<int> open = base->get_atoms(), decided;
  while (!base->is_true() && !open.empty()) {
    const int var = open.extract(open.begin()).value();
    decided.insert(var);
    const bool can_be_true = admits(base, var, true);
    // Both values remain possible, so the `Onwards` atoms force nothing about this one.
    if (can_be_true && admits(base, var, false)) continue;

    // Takes the impossible literal as false. In G (a | X b) & G (not a), the atom a cannot be
    // true, so the Or folds to b, and `change_freq` makes b `Onwards` from its saved position 1.
    root = root->replace_inf_item(var, !can_be_true);
    root->change_freq();
    if (root->is_false() || root->unsat()) return true;
    // More atoms may be `Onwards` now, which can force further ones.
    base = root->proj(all_onwards, 0);
    for (int atom : base->get_atoms()) {
      // Leaving out decided atoms means that each is examined at most once, so the loop ends.
      if (!decided.contains(atom)) open.insert(atom);
    }
  }
  return false;
}

}  // namespace kelvo
