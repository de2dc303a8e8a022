/*
 * Constructs search states and looks after the static memory they share. The first state built
 * after `reset` fixes the global conjuncts and the unfolding of the input, and the constructors of
 * later states leave both as they are. A new check therefore has to begin with `reset`, or it
 * would be answered under the old input.
 */
#include "progression/nondeter_prog_state.h"

#include <cassert>

#include "formula/connectives.h"

namespace kelvo {

nondeter_prog_state::nondeter_prog_state(kelvo_formula* state)
    : _state(state), _flatted(state->flatted()) {
  if (_global_not_set) set_global();
  _global_not_set = false;
  set_avoid();
  set_input_flatted();
}

void nondeter_prog_state::reset() {
  _unsatisfied = _unsatisfied_untils = _globals = _avoids = _potential_unsat = {};
  _global_flatted_formula = _input_flatted = _avoid = _last_invariant = nullptr;
  _next_wanted = _unsat_root = nullptr;
  _no_until_fulfilled = _global_not_set = true;
  _witness.clear();
  _f_node_map.clear();
  _pre_seq_hist.clear();
  _until_avoid_seqs.clear();
  _hist_map.clear();
  _own_parts.clear();
  _solver.reset();
  _search_solver.reset();
  _step_solver.reset();
}

void nondeter_prog_state::set_global() {
  _globals.insert(_state->to_set().filter(&kelvo_formula::is_globally));
  // `erase_global` computed these answers from the previous `_globals`.
  _own_parts.clear();
  _global_flatted_formula = _globals.empty() ? nullptr : AND(_globals)->flatted();
}

void nondeter_prog_state::set_input_flatted() {
  if (_input_flatted == nullptr) _input_flatted = _flatted;
}

bool nondeter_prog_state::is_initially(kelvo_formula* f) {
  assert(_input_flatted != nullptr);
  // f is implied when the input together with the negation of f has no model.
  return make_and(_input_flatted, complement(f->flatted()))->SAT().empty();
}

void nondeter_prog_state::update_global_flatted_formula(const sequence& seq) {
  for (size_t i = 1; i < seq.size(); ++i) {
    _global_flatted_formula = conjoin(_global_flatted_formula, OR(seq[i])->flatted());
  }
}

}  // namespace kelvo
