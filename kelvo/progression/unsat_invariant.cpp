// A fulfilment search that keeps one core per explored state, in `_potential_unsat`, and explores
// until their disjunction is an invariant.

#include "formula/connectives.h"
#include "progression/invariant_check.h"
#include "progression/nondeter_prog_state.h"

namespace kelvo {
namespace {

using state = nondeter_prog_state;

// The unfolding of f under the avoid constraint, with no transition into a potential core.
kelvo_formula* fresh_transitions(kelvo_formula* f) {
  kelvo_formula* transitions = conjoin(f->flatted(), state::_avoid);
  if (state::_potential_unsat.empty()) return transitions;
  return make_and(transitions, state::negation_next(state::OR(state::_potential_unsat)));
}

bool can_leave(kelvo_formula* f, kelvo_formula* target) {
  kelvo_formula* leaving = target != nullptr ? state::negation_next(target) : nullptr;
  return !conjoin(fresh_transitions(f), leaving)->SAT().empty();
}

kelvo_formula* successor_of(kelvo_formula* f, const kf_prt_set& transition) {
  return state::next_in(transition, state::propAtoms_child(f->flatted()));
}

// Takes a step out of f that avoids `ucore`, and searches on from there. False when there is none
// to a new state.
bool explore_from(kelvo_formula* f, kelvo_formula* ucore) {
  const size_t known_states = state::_f_node_map.size() + !state::_f_node_map.contains(f);
  const kf_prt_set transition = state::UC(f, ucore);
  if (state::_f_node_map.size() == known_states) return false;
  state::UNSAT_INVARIANT(successor_of(f, transition));
  return true;
}

}  // namespace

kelvo_formula* nondeter_prog_state::MUC(kelvo_formula* f, kelvo_formula* target) {
  kf_prt_set kept = f->to_set(), core;
  kf_prt_set candidates = kept.without(_globals);
  if (target != nullptr) candidates = candidates.without(target->to_set());
  for (kelvo_formula* conjunct : candidates) {
    kept.erase(conjunct);
    if (kept.empty()) return nullptr;
    if (can_leave(convert_to_formula(kept), target)) {
      kept.insert(conjunct);
      core.insert(conjunct);
    }
  }
  return convert_to_formula(core);
}

kf_prt_set nondeter_prog_state::UC(kelvo_formula* f, kelvo_formula* ucore) {
  SEARCH_INVARIANT(ucore != nullptr, "ucore != __null");
  _potential_unsat.erase(ucore);
  kelvo_formula* transitions = fresh_transitions(f);
  kf_prt_set transition;
  while ((transition = make_and(transitions, negation_next(ucore))->SAT()).empty()) {
    kelvo_formula* reason = MUC(f, ucore);
    if (reason == nullptr) break;
    ucore = make_and(ucore, reason);
  }
  kelvo_formula* next = transition.empty() ? nullptr : successor_of(f, transition);
  const bool is_new = next != nullptr && next != f && !_f_node_map.contains(next);
  update_node(f, ucore, current_in(transition), is_new ? next : nullptr);
  _potential_unsat.insert(ucore);
  return transition;
}

bool nondeter_prog_state::is_potential_unsat_invariant() {
  if (_potential_unsat.empty()) return false;
  return !can_leave(conjoin(OR(_potential_unsat), convert_to_formula(_globals)), nullptr);
}

void nondeter_prog_state::UNSAT_INVARIANT(kelvo_formula* f) {
  const kf_prt_set fulfilling = conjoin(conjoin(f->flatted(), _avoid), fulfilment())->SAT();
  if (fulfilling.empty()) {
    if (!explore_from(f, AND(_unsatisfied_untils))) UNSAT_INVARIANT_BACK();
    return;
  }
  // The last step may return to an explored state, so it stays out of the graph.
  _witness.push_back({current_in(fulfilling), successor_of(f, fulfilling)});
  if (f != _unsat_root) fill_witness_from_to(f);
}

void nondeter_prog_state::UNSAT_INVARIANT_BACK() {
  // A round that leaves the cores as they were would repeat for ever.
  for (kf_prt_set before; before != _potential_unsat && !is_potential_unsat_invariant();) {
    before = _potential_unsat;
    for (const auto& [f, entry] : _f_node_map) {
      if (entry.ucore != nullptr && explore_from(f, entry.ucore)) return;
    }
  }
}

}  // namespace kelvo
