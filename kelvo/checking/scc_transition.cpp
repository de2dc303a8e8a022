/*
 * Interns labelled transitions in one table, so that equal ones share an object. The table reads
 * the stored `_hash`, so `hash` has to run again after a change to the label or target and before
 * `unique`.
 */
#include "checking/scc_transition.h"

#include <iostream>

#include "checking/scc_state.h"
#include "formula/formula_text.h"

namespace kelvo {

std::unordered_set<scc_transition, scc_transition::scc_tran_hash> scc_transition::_trans;

scc_transition::scc_transition(kf_prt_set label, const scc_state& target)
    : _label(std::move(label)), _target(target._id) {
  hash();
}

void scc_transition::hash() {
  _hash = list_hash_seed;
  for (const kelvo_formula* literal : _label) _hash = hash_step(_hash, literal->hash());
  _hash = hash_step(_hash, _target);
}

const scc_transition* scc_transition::unique() const { return &*_trans.insert(*this).first; }

void scc_transition::print() const {
  std::cout << set_text(_label, ", ") << " -> " << _target << '\n';
}

// Every pointer that `unique` returned dangles after this, including those held by states.
void scc_transition::destroy() { _trans.clear(); }

}  // namespace kelvo
