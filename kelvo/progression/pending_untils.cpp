// From models to transitions, and the batches of Untils that the path has to fulfil.

#include "formula/walk.h"
#include "progression/nondeter_prog_state.h"

namespace kelvo {

using enum kelvo_formula::opkind;

kf_prt_set nondeter_prog_state::current_in(const kf_prt_set& model) {
  return model.filter(&kelvo_formula::is_literal);
}

// Keeps the Nexts of `flatted` that the model holds and joins their bodies: a model {p, X q, X r}
// leads to the state made of q and r.
kelvo_formula* nondeter_prog_state::next_in(const kf_prt_set& model, kelvo_formula* flatted) {
  std::vector<kelvo_formula*> bodies;
  walk(flatted, [&](kelvo_formula* f) {
    if (f->oper() == Next && model.contains(f)) bodies.push_back(f->r_kf());
    return f->is_junction();
  });
  // Without a Next in the model nothing binds the following state, hence TRUE.
  return bodies.empty() ? kelvo_formula::TRUE() : convert_to_formula(kf_prt_set(std::move(bodies)));
}

// Here the caller supplies the leaves, as `successor_of` does, so no formula is walked.
kelvo_formula* nondeter_prog_state::next_in(const kf_prt_set& model, const kf_prt_set& leaves) {
  const kf_prt_set bodies =
      model.filter([&](const kelvo_formula* f) { return f->oper() == Next && leaves.contains(f); })
          .map(&kelvo_formula::r_kf);
  return bodies.empty() ? kelvo_formula::TRUE() : convert_to_formula(bodies);
}

// Advances the batch as a side effect, so call it only for a step that is really taken.
successor nondeter_prog_state::assignment_pair(const kf_prt_set& model) {
  successor step{current_in(model), next_in(model, _flatted)};
  if (_unsatisfied.empty()) {
    // A new batch comes from the state being entered; this step's label does not count towards it.
    _unsatisfied = get_until_element_of(step.next);
    _no_until_fulfilled = true;
  } else {
    // The label strikes out the variables it contains: {v1, v2} under a label {p, v1} leaves {v2}.
    _unsatisfied = _unsatisfied.without(step.label);
    if (_unsatisfied.empty()) {
      // Changes only once the whole batch is done. The set then stays empty until the next call
      // loads a new batch.
      _no_until_fulfilled = false;
      _pre_seq_hist.clear();
    }
  }
  return step;
}

kf_prt_set nondeter_prog_state::get_until_element_of(kelvo_formula* f) {
  return f->until_conjuncts().map(&kelvo_formula::get_var);
}

bool nondeter_prog_state::no_need_fulfilled(kelvo_formula* f) {
  return f->until_conjuncts().empty();
}

void nondeter_prog_state::initial_unsatisfied(kelvo_formula* root) {
  _unsatisfied = get_until_element_of(root);
  set_unsatisfied_untils();
}

void nondeter_prog_state::update_unsatisfied() {
  // Drops variables whose Until is no longer a conjunct of `_state` and adds none; an empty batch
  // is left for `assignment_pair` to refill.
  if (!_unsatisfied.empty()) _unsatisfied = intersect(_unsatisfied, get_until_element_of(_state));
  set_unsatisfied_untils();
}

// `assignment_pair` changes `_unsatisfied` without this step, so `_unsatisfied_untils` lags behind
// until `update_unsatisfied` runs, as `get_next_pair` does before reading it.
void nondeter_prog_state::set_unsatisfied_untils() {
  _unsatisfied_untils = _unsatisfied.map(&kelvo_formula::get_until);
}

}  // namespace kelvo
