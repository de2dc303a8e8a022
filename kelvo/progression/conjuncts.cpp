// Formulas from sets, Next over formulas, and operations on conjunct sets.

#include <cassert>

#include "formula/connectives.h"
#include "formula/walk.h"
#include "progression/nondeter_prog_state.h"

namespace kelvo {
namespace {

using enum kelvo_formula::opkind;

// Each junction is rebuilt once and then taken from `done`, so a & (b | c) becomes X a & (X b | X
// c) without repeating shared parts. `result` refers into the map while the recursion adds
// entries, so the map must keep its values in place.
kelvo_formula* distribute_next(kelvo_formula* f, kelvo_formula::kf_map<kelvo_formula*>& done) {
  if (!f->is_junction()) return make_next(f);
  kelvo_formula*& result = done[f];
  if (result == nullptr) {
    kelvo_formula* left = distribute_next(f->l_kf(), done);
    result = kelvo_formula::make(f->oper(), left, distribute_next(f->r_kf(), done));
  }
  return result;
}

}  // namespace

kelvo_formula* nondeter_prog_state::convert_to_formula(const kf_prt_set& set) {
  // Elements of the form !X f are dropped here, so even a set that is not empty can give null.
  return chain(And, set.filter([](const kelvo_formula* f) {
    return f->oper() != Not || f->r_kf()->oper() != Next;
  }));
}

kelvo_formula* nondeter_prog_state::OR(const kf_prt_set& set) { return chain(Or, set); }

kelvo_formula* nondeter_prog_state::create_list_formula(std::span<const kf_prt_set> sets) {
  kelvo_formula* result = nullptr;
  for (const kf_prt_set& set : sets) result = conjoin(result, AND(set));
  return result;
}

kelvo_formula* nondeter_prog_state::apply_next(kelvo_formula* f) {
  assert(f != nullptr);
  kelvo_formula::kf_map<kelvo_formula*> done;
  return distribute_next(f, done);
}

kelvo_formula* nondeter_prog_state::apply_next_n(kelvo_formula* f, int n) {
  // Zero gives null, not f itself. For n = 2, a & b becomes X X a & X X b.
  if (n < 1) return nullptr;
  while (n-- > 0) f = apply_next(f);
  return f;
}

kelvo_formula* nondeter_prog_state::negation_next(kelvo_formula* f) {
  return make_not(apply_next(f));
}

kelvo_formula* nondeter_prog_state::erase_global(kelvo_formula* f) {
  // Null stands for a conjunct that is dropped, and `conjoin` then keeps the other side alone.
  if (f->oper() != And) return f->is_globally() && _globals.contains(f) ? nullptr : f;
  // The search asks this of the same states again and again.
  const auto known = _own_parts.find(f);
  // Null is a stored answer too, so the lookup goes by presence and not by value.
  if (known != _own_parts.end()) return known->second;
  kelvo_formula* left = erase_global(f->l_kf());
  return _own_parts[f] = conjoin(left, erase_global(f->r_kf()));
}

bool nondeter_prog_state::contain(kelvo_formula* f1, kelvo_formula* f2) {
  return f1->to_set().includes(f2->to_set());
}

bool nondeter_prog_state::contain_one_of(kelvo_formula* f, const kf_prt_set& candidates) {
  const kf_prt_set conjuncts = f->to_set();
  return std::ranges::any_of(candidates,
                             [&](kelvo_formula* g) { return conjuncts.includes(g->to_set()); });
}

kelvo_formula* nondeter_prog_state::erase_from(kelvo_formula* f1, kelvo_formula* f2) {
  const kf_prt_set all = f1->to_set(), erased = f2->to_set();
  return all.includes(erased) ? AND(all.without(erased)) : nullptr;
}

void nondeter_prog_state::split_binary(const kf_prt_set& set, kf_prt_set& first,
                                       kf_prt_set& second) {
  // The half rounds down: five elements split into two and three, and a single one goes to
  // `second`. `core_by_halving` takes an empty `first` as the sign that the group cannot be split
  // further.
  const auto middle = set.begin() + set.size() / 2;
  first.insert(kf_prt_set(std::vector(set.begin(), middle)));
  second.insert(kf_prt_set(std::vector(middle, set.end())));
}

kf_prt_set nondeter_prog_state::propAtoms_child(kelvo_formula* f) {
  // The walk passes through Not, so both p and !p give the leaf p.
  const auto is_inner = [](const kelvo_formula* x) { return x->is_junction() || x->oper() == Not; };
  return frontier(f, is_inner).filter([](const kelvo_formula* leaf) {
    assert(leaf->oper() != Until && leaf->oper() != Release);
    return !leaf->is_constant();
  });
}

}  // namespace kelvo
