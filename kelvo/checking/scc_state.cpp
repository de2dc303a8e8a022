/*
 * Numbers formulas as states and gathers their distinct outgoing transitions. The numbering table
 * is shared by all objects, so states built from one formula in different components have the same
 * number and can be matched by it when components merge.
 */
#include "checking/scc_state.h"

#include <iostream>

namespace kelvo {

scc_state::scc_state(kelvo_formula* f) : _formula(f) {
  // The counter moves on only for a new formula: the first gets 0, the next 1, and a repeated one
  // its old number.
  const auto [entry, is_new] = _formula_ids.try_emplace(f->id(), _max_id);
  if (is_new) ++_max_id;
  _id = entry->second;
}

scc_state::scc_state(const transition_list& transitions, kelvo_formula* f) : scc_state(f) {
  for (const scc_transition* transition : transitions) add_transition(transition);
}

void scc_state::add_transition(const scc_transition* transition) {
  const auto is_equal = [&](const scc_transition* known) { return *known == *transition; };
  if (std::ranges::none_of(_transitions, is_equal)) _transitions.push_back(transition);
}

scc_state scc_state::merge(const scc_state& other) const {
  scc_state merged = *this;
  for (const scc_transition* transition : other._transitions) merged.add_transition(transition);
  return merged;
}

void scc_state::print() const {
  std::cout << "id: " << _id << "\nformula: " << _formula->to_string() << '\n';
  for (const scc_transition* transition : _transitions) transition->print();
}

}  // namespace kelvo
