// Moving a formula on by one time step.

#include "formula/connectives.h"
#include "formula/failure.h"

namespace kelvo {
namespace {

using enum kelvo_formula::opkind;

// a U b is ((!m & a) & X (a U b)) | (m & b), where m is its marker.
kelvo_formula* unfold_until(kelvo_formula* until) {
  kelvo_formula* marker = until->mark_until();
  kelvo_formula* fulfilled = fold_and(marker, until->r_kf()->flatted());
  kelvo_formula* meanwhile = until->l_kf()->flatted();
  kelvo_formula* waiting = fold_and(make_not(marker), meanwhile);
  return fold_or(fold_and(waiting, make_next(until)), fulfilled);
}

// a R b is b & (a | X (a R b)).
kelvo_formula* unfold_release(kelvo_formula* release) {
  kelvo_formula* now = release->r_kf()->flatted();
  kelvo_formula* released = release->l_kf()->flatted();
  return fold_and(now, fold_or(released, make_next(release)));
}

// Right operands come first, which fixes the numbers of the markers.
kelvo_formula* unfold(kelvo_formula* f) {
  if (f->oper() == Until) return unfold_until(f);
  if (f->oper() == Release) return unfold_release(f);
  if (!f->is_junction()) return f;
  kelvo_formula* right = f->r_kf()->flatted();
  kelvo_formula* left = f->l_kf()->flatted();
  return f->oper() == Or ? fold_or(left, right) : fold_and(right, left);
}

// The progression of the binary formula f, from the progressions of its operands.
kelvo_formula* progress(kelvo_formula* f, kelvo_formula* left, kelvo_formula* right) {
  if (f->is_junction()) return left == right ? left : fold(f->oper(), left, right);
  if (f->oper() == Release) return fold_and(right, fold_or(left, f));
  kelvo_formula* marker = f->mark_until();
  kelvo_formula* fulfilled = fold_and(right, marker);
  return fulfilled == marker ? marker : fold_or(fulfilled, fold_and(left, f));
}

}  // namespace

kelvo_formula* kelvo_formula::flatted() {
  if (_flatted == nullptr) _flatted = unfold(unique());
  return _flatted;
}

bool kelvo_formula::model_until(const kf_prt_set& markers) const {
  if (_op == Or) return _left->model_until(markers) || _right->model_until(markers);
  if (_op == And) return _left->model_until(markers) && _right->model_until(markers);
  if (_op != Until) return _op != Undefined;
  const auto known = _until_map.find(this);
  if (known == _until_map.end()) {
    throw run_error("kelvo_formula::model_until: the until formula is not found in _until_map!");
  }
  return markers.contains(known->second);
}

kelvo_formula* kelvo_formula::progf(const kf_prt_set& literals) {
  if (_op == Undefined) throw run_error("kelvo_formula::progf: Undefined types!");
  if (is_constant()) return this;
  if (_op == Next) return _right;
  if (_left == nullptr) return literals.contains(this) ? TRUE() : FALSE();
  kelvo_formula* left = _left->progf(literals);
  return progress(this, left, _right->progf(literals));
}

}  // namespace kelvo
