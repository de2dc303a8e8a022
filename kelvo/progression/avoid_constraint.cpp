// The avoid constraint: what every transition of a model of the input obeys.

#include <cassert>

#include "formula/connectives.h"
#include "formula/walk.h"
#include "progression/nondeter_prog_state.h"

namespace kelvo {

using enum kelvo_formula::opkind;

void nondeter_prog_state::set_avoid() {
  // While there is nothing to constrain, the result can stay null, and the next call then builds
  // it again.
  if (_avoid != nullptr) return;
  _avoid = avoid_next_false(_state->get_alphabet());
  _avoid = conjoin(_avoid, global_next_true());
  _avoid = conjoin(_avoid, global_next_n_true());
}

void nondeter_prog_state::update_avoid_with(kelvo_formula* f) {
  _last_invariant = f;
  if (f == nullptr) {
    // A null formula leaves no transition allowed, whatever was gathered before.
    _avoid = kelvo_formula::FALSE();
  } else if (_avoid == nullptr) {
    _avoid = negation_next(f);
  } else if (!_avoids.contains(f)) {
    _avoid = fold_and(_avoid, negation_next(f));
    _avoids.insert(f);
  }
}

kelvo_formula* nondeter_prog_state::avoid_next_false(const kf_prt_set& atoms) {
  kelvo_formula* result = nullptr;
  for (kelvo_formula* atom : atoms) result = conjoin(result, create_next_avoid_false(atom, 1));
  return result;
}

// Says that exactly one of f and !f holds n steps on: for p and 2, not both X X p and X X !p, but
// one of them. A solver that gives each Next formula a variable of its own, as `check_solver`
// does, would otherwise treat the two as unrelated.
kelvo_formula* nondeter_prog_state::create_next_avoid_false(kelvo_formula* f, int n) {
  kelvo_formula* holds = apply_next_n(f, n);
  kelvo_formula* fails = apply_next_n(make_not(f), n);
  kelvo_formula* not_both = make_not(make_and(holds, fails));
  return make_and(not_both, make_or(holds, fails));
}

kelvo_formula* nondeter_prog_state::global_next_true() {
  kelvo_formula* result = nullptr;
  for (kelvo_formula* global : _globals) {
    // Only operands without temporal operators are carried over to the next step.
    if (is_prop(global->r_kf())) result = conjoin(result, next_must_true(global));
  }
  return result;
}

kelvo_formula* nondeter_prog_state::next_must_true(kelvo_formula* global) {
  assert(global->is_globally());
  return apply_next(global->r_kf()->flatted());
}

kelvo_formula* nondeter_prog_state::prop_in_globals() {
  kelvo_formula* result = nullptr;
  for (kelvo_formula* global : _globals) {
    if (is_prop(global->r_kf())) result = conjoin(result, global->r_kf());
  }
  return result;
}

bool nondeter_prog_state::is_prop(kelvo_formula* f) {
  return std::ranges::all_of(f->leaves(), [](const kelvo_formula* leaf) {
    return leaf->is_atom() || leaf->oper() == Not;
  });
}

kelvo_formula* nondeter_prog_state::global_next_n_true() {
  depth_map depths;
  get_next_deep_map(depths);
  kelvo_formula* result = nullptr;
  for (const auto& [literal, own_depths] : depths) {
    // Only the plain atom looks for its partner, so a pair p and !p is handled once.
    const auto negation = literal->is_atom() ? depths.find(make_not(literal)) : depths.end();
    if (negation == depths.end()) continue;
    result = conjoin(result, get_next_n_formula(literal, own_depths, negation->second));
  }

  kelvo_formula* always = prop_in_globals();
  const int depth = common_deep(depths);
  // Depth 1 is left out here, since `avoid_next_false` and `global_next_true` deal with the next
  // step.
  if (always == nullptr || depth <= 1) return result;
  kelvo_formula* exclusive = nullptr;
  for (const auto& entry : depths) {
    // A depth above 1 means that `depths` has an entry, so `exclusive` is not null after the loop.
    exclusive = conjoin(exclusive, create_next_avoid_false(entry.first, depth));
  }
  return conjoin(result, make_and(apply_next_n(always, depth), exclusive));
}

kelvo_formula* nondeter_prog_state::get_next_n_formula(kelvo_formula* f, const std::set<int>& a,
                                                       const std::set<int>& b) {
  kelvo_formula* result = nullptr;
  // Takes the smaller depth of the two ascending sets each time and ends when either runs out: {2,
  // 5} and {3, 4} give 2, 3 and 4.
  for (auto x = a.begin(), y = b.begin(); x != a.end() && y != b.end();) {
    result = conjoin(result, create_next_avoid_false(f, *x < *y ? *x++ : *y++));
  }
  return result;
}

void nondeter_prog_state::get_next_deep_map_from(kelvo_formula* f, depth_map& depths) {
  walk(f, [&](kelvo_formula* x) {
    // The walk stops at the outermost Next, so that X X p counts once with depth 2 and not again
    // as X p.
    if (x->oper() == Next) get_next_deep_from(x, depths);
    return x->oper() != Next;
  });
}

void nondeter_prog_state::get_next_deep_from(kelvo_formula* next, depth_map& depths) {
  assert(next->oper() == Next);
  int depth = 0;
  for (; next->oper() == Next; next = next->r_kf()) ++depth;
  // X X !p enters depth 2 for !p, while X p is too shallow and X X (p & q) does not end in a
  // literal.
  if (depth >= 2 && (next->is_atom() || next->oper() == Not)) depths[next].insert(depth);
}

int nondeter_prog_state::common_deep(const depth_map& depths) {
  int depth = -1;
  for (const auto& [literal, own_depths] : depths) {
    // Either case turns off the extra constraint of `global_next_n_true`, as does the -1 of an
    // empty map, since it asks for a depth above 1.
    if (literal->oper() == Not || own_depths.size() > 1) return 0;
    depth = *own_depths.begin();
  }
  return depth;
}

}  // namespace kelvo
