/*
 * Turns a formula into obligation trees, one for each top-level conjunct, and uses propositional
 * satisfiability to look for a quick verdict. The constructor builds and sorts the trees, then
 * joins them under one root. `decide` tries `sat` on that root first, then `unsat`, and returns no
 * verdict when both fail. The trees belong to the object and the And items that join them live in
 * `_joins`, while the projections made by `unsat` go to a static registry that has to be emptied
 * afterwards.
 */
#include "formula/obligation/olg_formula.h"

#include "formula/constant_folding.h"

namespace kelvo {
namespace {

using enum kelvo_formula::opkind;

// The tree spells out every shared subformula, and nested equivalences double it with each level.
// Then the search, which works on the shared form, is the better way.
bool explodes_as_tree(const kelvo_formula* f) {
  return static_cast<size_t>(f->get_length()) > 200000 + 8 * kelvo_formula::all_kfs.size();
}

olg_item* occurrence(kelvo_formula::opkind op, const kelvo_formula* atom) {
  // Each occurrence starts as needed once and now. The temporal operators above it adjust that
  // while `build` returns upwards.
  return new olg_item(op, 0, nullptr, nullptr, new olg_atom{atom->oper(), 0, olg_atom::Once});
}

olg_item* build_junction(const kelvo_formula* f) {
  const int op = f->oper();
  olg_item* left = olg_formula::build(f->l_kf());
  if (is_absorbing(op, left->_op)) return left;  // The right operand is not built at all.
  olg_item* right = olg_formula::build(f->r_kf());
  olg_item* result = fold_junction(
      op, left, right, [](const olg_item* item) { return item->_op; },
      [op](olg_item* kept_left, olg_item* kept_right) {
        auto* item =
            new olg_item(static_cast<olg_item::opkind>(op), 0, kept_left, kept_right, nullptr);
        item->settle_pos();
        return item;
      });
  // Folding can return one operand and drop the other, as True & a gives a. Nothing else refers to
  // the dropped tree, so it is freed here.
  if (result == left) olg_formula::destroy(right);
  if (result == right) olg_formula::destroy(left);
  return result;
}

}  // namespace

olg_formula::olg_formula(kelvo_formula* f) {
  classify(f);
  // `_future_items` stay out of the root, because they repeat parts of conjuncts that
  // `_global_items` already holds.
  for (olg_item* tree : _global_items) join_to_root(tree);
  for (olg_item* tree : _other_items) join_to_root(tree);
}

olg_formula::~olg_formula() {
  // The remaining lists point to trees that these three own, so going through them as well would
  // free a tree twice.
  for (const auto* trees : {&_global_items, &_other_items, &_future_items}) {
    for (olg_item* tree : *trees) destroy(tree);
  }
}

std::optional<bool> olg_formula::decide(kelvo_formula* f, olg_item::model* model) {
  if (explodes_as_tree(f)) return std::nullopt;
  olg_formula obligations(f);
  if (obligations.sat()) {
    if (model != nullptr) *model = std::move(obligations._model);
    return true;
  }
  if (obligations.unsat()) return false;
  // A failed `unsat` leaves its projections in the registry; a successful one has cleared them
  // itself.
  olg_item::destroy();
  return std::nullopt;
}

bool olg_formula::sat() {
  if (!_root->SATCall()) return false;
  _model = _root->_model;
  return true;
}

bool olg_formula::unsat() {
  if (!_root->unsat()) return false;
  olg_item::destroy();
  return true;
}

olg_item* olg_formula::build(const kelvo_formula* f) {
  switch (f->oper()) {
    case True:
    case False:
      return new olg_item(f->oper() == True ? True : False, 0, nullptr, nullptr, nullptr);
    case Not:
      return occurrence(Not, f->r_kf());
    case Or:
    case And:
      return build_junction(f);
    case Next:
    case Until:
    case Release: {
      // The left operand of an Until or Release is left out: on an infinite trace, a letter that
      // satisfies b and is repeated for ever satisfies X b, a U b and a R b alike.
      olg_item* tree = build(f->r_kf());
      // In X X a the atom moves from position 0 to 1 and then 2. In G F a the Until first takes
      // the position away, after which the G makes the atom `Infinite`.
      if (f->oper() == Next) tree->plus_pos();
      if (f->oper() == Until) tree->off_pos(olg_item::below_until);
      if (f->is_globally()) tree->unonce_freq();
      return tree;
    }
    default:
      return occurrence(Literal, f);
  }
}

void olg_formula::destroy(olg_item* tree) {
  if (tree == nullptr) return;
  delete tree->_atom;
  destroy(tree->_left);
  destroy(tree->_right);
  delete tree;
}

int olg_formula::get_pos(const kelvo_formula* f) {
  if (f->is_junction()) return f->is_next() ? no_position : 0;
  if (f->oper() == Until || f->oper() == Release) return no_position;
  if (f->oper() != Next) return 0;
  const int pos = get_pos(f->r_kf());
  // `no_position` is -1, so adding 1 to it would give 0 and turn "not tied to a moment" into
  // "now". X X a gives 2, X (a U b) gives -1.
  return pos < 0 ? no_position : pos + 1;
}

void olg_formula::col_info(const olg_item* tree) {
  tree->for_each_occurrence([this](const olg_item& item) {
    const olg_atom& atom = *item._atom;
    // Atoms without a position fall into the other branch, together with those at 0.
    if (atom._pos > 0) {
      _pos_list.push_back(atom._pos);
    } else {
      _lit_list.push_back(item._op == Not ? -atom._var : atom._var);
    }
  });
}

void olg_formula::classify(kelvo_formula* f) {
  for (kelvo_formula* conjunct : f->chain_elements(And)) {
    olg_item* tree = build(conjunct);
    if (conjunct->is_globally()) {
      _global_items.push_back(tree);
      classify_global(conjunct, tree);
    } else {
      _other_items.push_back(tree);
      (conjunct->release_free() ? _rf_items : _nrf_items).push_back(tree);
    }
  }
}

void olg_formula::classify_global(kelvo_formula* conjunct, olg_item* tree) {
  kelvo_formula* body = conjunct->r_kf();
  const auto disjuncts = body->chain_elements(Or);
  // The tests below run in order and the first match decides, so a body that holds a Release is
  // filed as such even if it also has a future disjunct.
  const auto future = std::ranges::find_if(disjuncts, &kelvo_formula::is_future);
  if (!body->release_free()) {
    _release_items.push_back(tree);
  } else if (body->is_until()) {
    _until_items.push_back(tree);
  } else if (future != disjuncts.end()) {
    // Records the first such disjunct alone, as a separate tree that this object must free.
    _future_items.push_back(build((*future)->r_kf()));
  } else if (std::ranges::adjacent_find(disjuncts, std::not_equal_to(), get_pos) !=
             disjuncts.end()) {
    _mixed_pos_items.push_back(tree);
    _gx_formulas.push_back(conjunct);
  } else {
    _same_pos_items.push_back(tree);
  }
}

void olg_formula::join_to_root(olg_item* tree) {
  // Constants must not become operands. A True root is replaced, a False tree takes over the root,
  // and below a True tree is dropped and a False root stays.
  if (_root == nullptr || _root->is_true() || tree->is_false()) {
    _root = tree;
  } else if (!tree->is_true() && !_root->is_false()) {
    const int pos = tree->_pos == _root->_pos ? tree->_pos : 0;
    // A deque does not move its elements when it grows at the end, so earlier joins can be
    // operands of later ones.
    _root = &_joins.emplace_back(And, pos, tree, _root, nullptr);
  }
}

}  // namespace kelvo
