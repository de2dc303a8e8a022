// What the fulfilment search records: its graph of steps, witness paths and state sequences.

#include <cassert>
#include <iostream>

#include "formula/failure.h"
#include "formula/formula_text.h"
#include "formula/node_marks.h"
#include "progression/nondeter_prog_state.h"

namespace kelvo {
namespace {

void add_step(kelvo_formula* from, const kf_prt_set& label, kelvo_formula* to,
              const char* complaint) {
  // The map is keyed by the state reached and keeps one predecessor for each, so the way back from
  // a state is unique. A second step into a state throws, even when it repeats the first.
  if (!nondeter_prog_state::_f_node_map.try_emplace(to, node{to, nullptr, label, from}).second) {
    throw run_error(complaint + to->to_string());
  }
}

// Evaluates unfolded formulas under one model, each shared part once.
class evaluation {
 public:
  // The marks are shared by all evaluations and cleared here, so a new evaluation must not start
  // while another is still in use. The model is held by reference and has to outlive the object.
  explicit evaluation(const kf_prt_set& model) : _model(model) { _values.clear(); }

  bool holds(kelvo_formula* f) {
    assert(f->oper() != kelvo_formula::Until && f->oper() != kelvo_formula::Release);
    // 0 means not yet evaluated, 1 true and -1 false.
    if (_values[f] == 0) {
      const bool value = compute(f);
      _values[f] = value ? 1 : -1;
    }
    return _values[f] > 0;
  }

 private:
  bool compute(kelvo_formula* f) {
    if (f->oper() == kelvo_formula::And) return holds(f->l_kf()) && holds(f->r_kf());
    if (f->oper() == kelvo_formula::Or) return holds(f->l_kf()) || holds(f->r_kf());
    // A negated atom is a leaf like any other and holds only if the model lists it: under the
    // model {a}, both b and !b come out false.
    return _model.contains(f);
  }

  const kf_prt_set& _model;
  static inline node_marks _values;
};

}  // namespace

void nondeter_prog_state::update_node(kelvo_formula* f, kelvo_formula* ucore,
                                      const kf_prt_set& label, kelvo_formula* g) {
  // f has its node before the step is added, so a step from f to itself throws. An existing node
  // keeps its predecessor.
  node& entry = _f_node_map.try_emplace(f, node{f, nullptr, {}, nullptr}).first->second;
  if (ucore != nullptr) entry.ucore = ucore;
  if (g == nullptr) return;
  add_step(f, label, g, "nondeter_prog::update_node:\n The formula already creates the node!\n");
}

void nondeter_prog_state::add_transition_to_node(kelvo_formula* pre, const kf_prt_set& label,
                                                 kelvo_formula* g) {
  add_step(
      pre, label, g,
      "nondeter_prog_state::add_transition_to_node:\n The formula already creates the node: \n");
}

bool nondeter_prog_state::model(const kf_prt_set& model, kelvo_formula* f) {
  return evaluation(model).holds(f);
}

kelvo_formula* nondeter_prog_state::previous_state(const kf_prt_set& states,
                                                   const kf_prt_set& model) {
  evaluation under_model(model);
  const auto found = std::ranges::find_if(
      states, [&](kelvo_formula* state) { return under_model.holds(state->flatted()); });
  return found != states.end() ? *found : nullptr;
}

// Follows the `pre_state` links back from f: for a path root, a, b the witness gets the step into
// b, then the one into a. The body runs before the test, so passing the root itself throws unless
// a step into it is on record.
void nondeter_prog_state::fill_witness_from_to(kelvo_formula* f) {
  const std::string place = "nondeter_prog_state::fill_witness_from_to:\n";
  do {
    const auto entry = _f_node_map.find(f);
    if (entry == _f_node_map.end()) {
      throw run_error(place + " Cannot find the node:\n" + f->to_string());
    }
    const node& step = entry->second;
    if (step.pre_state == nullptr) {
      throw run_error(place + "Cannot find the path to:\n" + _unsat_root->to_string());
    }
    _witness.push_back({step.label, f});
    f = step.pre_state;
  } while (f != _unsat_root);
}

void nondeter_prog_state::update_seq(sequence& seq, const kf_prt_set& cores, size_t pos) {
  if (pos < seq.size()) return seq[pos].insert(cores);
  assert(pos == seq.size());
  seq.push_back(cores);
}

void nondeter_prog_state::print_seq(const sequence& seq) {
  for (const kf_prt_set& layer : seq) std::cout << set_text(layer) << '\n';
  std::cout << "\n\n";
}

void nondeter_prog_state::update_pre_seq_hist(const kf_prt_set& model, sequence seq) {
  kelvo_formula* still_pending = AND(_unsatisfied_untils.filter(
      [&](kelvo_formula* until) { return !model.contains(until->get_var()); }));
  if (still_pending == nullptr) return _pre_seq_hist.clear();
  seq.front() = {still_pending};
  _pre_seq_hist = std::move(seq);
}

void nondeter_prog_state::update_until_avoid_seqs(const kf_prt_set& model, sequence seq) {
  for (kelvo_formula* until : _unsatisfied_untils) {
    // A fulfilled Until gives up its old sequence and takes this one. The others take it only if
    // they have none, since `try_emplace` leaves an existing entry alone.
    if (model.contains(until->get_var())) _until_avoid_seqs.erase(until);
    seq.front() = {until};
    _until_avoid_seqs.try_emplace(until, seq);
  }
}

nondeter_prog_state::sequence nondeter_prog_state::adjust_to_unsatisfied(sequence seq) {
  seq.front() = intersect(seq.front(), _unsatisfied_untils);
  // An empty result tells `compute_next_pair_from_history` that there is nothing to search along.
  if (seq.front().empty()) seq.clear();
  return seq;
}

void nondeter_prog_state::update_history(kelvo_formula* f, const kf_prt_set& set) {
  _hist_map[f].push_back(set);
}

std::pair<kf_prt_set, bool> nondeter_prog_state::match_from_history(kelvo_formula* f,
                                                                    const kf_prt_set& set) {
  const auto entry = _hist_map.find(f);
  if (entry == _hist_map.end()) return {};
  // The newest record comes first: after {a} and then {a, b}, the set {a, b, c} matches {a, b},
  // and {a, c} matches {a}. The flag tells a match with an empty record from no match.
  for (auto recorded = entry->second.rbegin(); recorded != entry->second.rend(); ++recorded) {
    if (set.includes(*recorded)) return {*recorded, true};
  }
  return {};
}

}  // namespace kelvo
