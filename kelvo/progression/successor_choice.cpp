// The choice of a state's next transition.

#include <utility>

#include "formula/connectives.h"
#include "progression/invariant_check.h"
#include "progression/nondeter_prog_state.h"

namespace kelvo {

successor nondeter_prog_state::get_next_pair(size_t /*depth*/) {
  if (!_witness.empty()) return take_witness_step();
  if (kelvo_formula* wanted = std::exchange(_next_wanted, nullptr)) {
    const kf_prt_set closing = make_and(_flatted, wanted)->SAT();
    if (!closing.empty()) return assignment_pair(closing);
  }

  update_unsatisfied();
  if (_avoid == kelvo_formula::FALSE()) return empty_pair();
  kelvo_formula* transitions = conjoin(_flatted, _avoid);
  // The models taken here steer the search, and those of a fresh solver serve it well: a kept
  // solver only tells whether a fulfilment is there to be found.
  if (!_unsatisfied.empty() &&
      _step_solver.satisfiable(nullptr, _avoid, {{fulfilment(), _flatted}})) {
    return assignment_pair(make_and(fulfilment(), transitions)->SAT());
  }

  const kf_prt_set any = transitions->SAT();
  if (any.empty()) {
    avoid_dead_state();
    return empty_pair();
  }
  if (_unsatisfied.empty()) return assignment_pair(any);

  kelvo_formula* pending = AND(_unsatisfied_untils);
  if (_global_flatted_formula != nullptr && !has_transition(pending, fulfilment())) {
    update_avoid_with(pending);
    return empty_pair();
  }
  return search_fulfilment();
}

// Bars this state, which has no transition, and all that have none for the same reason.
void nondeter_prog_state::avoid_dead_state() {
  if (_last_invariant != nullptr && contain(_state, _last_invariant)) return;
  if (kelvo_formula* own = erase_global(_state)) {
    update_avoid_with(MUC(own->to_set(), nullptr, 0));
  } else {
    _avoid = kelvo_formula::FALSE();
  }
}

successor nondeter_prog_state::take_witness_step() {
  SEARCH_INVARIANT(!_witness.empty(), "!_witness.empty ()");
  successor step = std::move(_witness.back());
  _witness.pop_back();
  return step;
}

}  // namespace kelvo
