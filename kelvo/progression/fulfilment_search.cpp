// The search from a state that cannot fulfil a pending Until now. It ends with a path to a state
// that can, or with a trap around the state, which then joins the avoid constraint.
//
// Every explored state holds all pending Untils: a transition that fulfils one ends the search.

#include <array>
#include <cassert>

#include "formula/connectives.h"
#include "progression/invariant_check.h"
#include "progression/nondeter_prog_state.h"

namespace kelvo {
namespace {

// Whether a state with these conjuncts lies in `region`, an And and Or combination of conjuncts.
bool covers(kelvo_formula* region, const kf_prt_set& conjuncts) {
  if (conjuncts.contains(region)) return true;
  if (!region->is_junction()) return false;
  const bool left = covers(region->l_kf(), conjuncts);
  return left == (region->oper() == kelvo_formula::Or) ? left : covers(region->r_kf(), conjuncts);
}

}  // namespace

// Walks down the layers as long as an explored state escapes from the current one, and up again by
// covering the explored states with cores. Reaching a fulfilment from layer 0 gives a witness; when
// the layers up to the current one are closed under all transitions, they are a trap.
class nondeter_prog_state::sequence_search {
 public:
  sequence_search(sequence seq, kf_prt_set states)
      : _seq(std::move(seq)), _states(std::move(states)), _pos(_seq.size() - 1) {}

  successor from_reachability_test() { return run(false); }
  // No explored state may escape from the last layer.
  successor from_core_step() { return run(true); }

 private:
  // Who asks for an escape: the reachability test, the walk down that it starts, or the core step.
  enum class asker { test, walk, core };

  successor run(bool confined) {
    for (asker question = confined ? asker::core : asker::test;; confined = false) {
      const kf_prt_set escape = confined ? kf_prt_set() : find_escape(question);
      if (escape.empty()) {
        if (kelvo_formula* trap = core_step()) return complete_with_trap(trap);
        question = asker::core;
      } else if (_unsatisfied.intersects(escape)) {
        return complete_with_witness(escape);
      } else {
        explore(escape);
        --_pos;
        SEARCH_INVARIANT(_pos < _seq.size(), "pos < seq.size ()");
        question = question == asker::core ? asker::test : asker::walk;
      }
    }
  }

  // From a fresh solver: the escapes that a kept solver finds lead the search astray in some
  // families. At layer 0 the walk asks with the operands the other way round, which may give
  // another model.
  kf_prt_set find_escape(asker question) const {
    if (_pos > 0) return create_check_formula(_states, OR(_seq[_pos]))->SAT();
    kelvo_formula* check = create_check_formula(_states, nullptr);
    if (question == asker::walk) return make_and(fulfilment(), check)->SAT();
    return make_and(check, fulfilment())->SAT();
  }

  void explore(const kf_prt_set& transition) {
    kelvo_formula* pre_state = previous_state(_states, transition);
    SEARCH_INVARIANT(pre_state != nullptr, "pre_state != __null");
    kelvo_formula* next = next_in(transition, pre_state->flatted());
    if (_states.contains(next)) return;
    update_node(pre_state, nullptr, current_in(transition), next);
    _states.insert(next);
  }

  // Climbs one layer. Returns the layers up to it when they are a trap.
  kelvo_formula* core_step() {
    const kf_prt_set cores = compute_muc(_states, _seq, _pos);
    if (!cores.empty()) update_seq(_seq, cores, ++_pos);
    kelvo_formula* candidate = update_avoid(_seq, _pos);
    if (is_trap(candidate)) return candidate;
    SEARCH_INVARIANT(!cores.empty(), "!qi.empty ()");
    SEARCH_INVARIANT(_pos < _seq.size(), "pos < seq.size ()");
    return nullptr;
  }

  successor complete_with_witness(const kf_prt_set& fulfilling) {
    fill_witness_from_to(previous_state(_states, fulfilling));
    clear_f_node_map();
    update_until_avoid_seqs(fulfilling, _seq);
    update_pre_seq_hist(fulfilling, _seq);
    return take_witness_step();
  }

  successor complete_with_trap(kelvo_formula* trap) {
    kelvo_formula* top = OR(_seq[_pos]);
    if (_pos > 0 && is_invariant(top) && is_initially(top)) {
      // The top layer holds for ever. The lower ones need not hold at the first positions.
      update_global_flatted_formula({_seq.front(), _seq[_pos]});
      kelvo_formula* pending = AND(_unsatisfied_untils);
      if (is_trap(pending)) trap = pending;
    }
    update_avoid_with(trap);
    clear_f_node_map();
    return empty_pair();
  }

  sequence _seq;
  kf_prt_set _states;
  size_t _pos;
};

successor nondeter_prog_state::search_fulfilment() {
  SEARCH_INVARIANT(_f_node_map.empty(), "_f_node_map.empty ()");
  _unsat_root = _state;
  successor result = empty_pair();
  if (compute_next_pair_from_history(result)) return result;

  kf_prt_set explored;
  const kf_prt_set shared = distinguish_states(explored);
  sequence seq;
  if (shared.empty()) {
    result = take_witness_step();
  } else if (is_trap(AND(shared))) {
    update_avoid_with(AND(shared));
  } else {
    initial_seq(seq, shared);
  }
  if (!seq.empty()) return sequence_search(std::move(seq), std::move(explored)).from_core_step();
  clear_f_node_map();
  return result;
}

kelvo_formula* nondeter_prog_state::update_avoid(const sequence& seq, int n) {
  kelvo_formula* result = nullptr;
  for (int i = 0; i <= n; ++i) result = conjoin(result, OR(seq[i]));
  return result;
}

kf_prt_set nondeter_prog_state::distinguish_states(kf_prt_set& explored) {
  explored.insert(_state);
  kelvo_formula* f = erase_global(_state);
  SEARCH_INVARIANT(f != nullptr, "f != __null");
  kf_prt_set shared = f->to_set();
  for (;;) {
    kelvo_formula* news = make_or(fulfilment(), negation_next(AND(shared)));
    const kf_prt_set transition = transition_model(explored, news);
    if (transition.empty()) return shared;

    kelvo_formula* pre_state = previous_state(explored, transition);
    SEARCH_INVARIANT(pre_state != nullptr, "pre_state != __null");
    if (_unsatisfied.intersects(transition)) {
      fill_witness_from_to(pre_state);
      return {};
    }
    kelvo_formula* next = next_in(transition, pre_state->flatted());
    update_node(pre_state, nullptr, current_in(transition), next);
    explored.insert(next);
    if (has_transition(erase_global(next), fulfilment())) {
      fill_witness_from_to(next);
      return {};
    }
    shared = intersect(shared, next->to_set());
  }
}

void nondeter_prog_state::initial_seq(sequence& seq, const kf_prt_set& shared) {
  seq.push_back({AND(_unsatisfied_untils)});
  while (!has_transition(AND(shared), escape_from(OR(seq.back()), seq.size() - 1))) {
    // Without a core, nothing that holds the pending Untils escapes from the last layer.
    kelvo_formula* core = MUC(shared, OR(seq.back()), seq.size() - 1);
    if (core != nullptr) seq.push_back({core});
    kelvo_formula* candidate = update_avoid(seq, seq.size() - 1);
    if (is_trap(candidate)) {
      update_avoid_with(candidate);
      return seq.clear();
    }
    assert(core != nullptr);
  }
}

successor nondeter_prog_state::compute_next_pair_via_seq(sequence seq, kf_prt_set states) {
  return sequence_search(std::move(seq), std::move(states)).from_reachability_test();
}

bool nondeter_prog_state::compute_next_pair_from_history(successor& result) {
  const sequence kept = kept_sequence();
  if (kept.empty()) return false;
  result = compute_next_pair_via_seq(still_valid(kept), {_state});
  // The layers were made for other states, so a trap among them need not hold this one.
  return result != empty_pair() || covers(_last_invariant, _state->to_set());
}

nondeter_prog_state::sequence nondeter_prog_state::kept_sequence() {
  if (!_pre_seq_hist.empty()) return adjust_to_unsatisfied(_pre_seq_hist);
  for (kelvo_formula* until : _unsatisfied_untils) {
    const auto entry = _until_avoid_seqs.find(until);
    if (entry != _until_avoid_seqs.end()) return entry->second;
  }
  return {};
}

// A kept sequence was built for other pending Untils. This is the part that holds for the present.
nondeter_prog_state::sequence nondeter_prog_state::still_valid(const sequence& seq) {
  sequence valid{{AND(_unsatisfied_untils)}};
  for (size_t i = 1; i < seq.size(); ++i) {
    kelvo_formula* escape = escape_from(OR(valid.back()), valid.size() - 1);
    kf_prt_set layer = seq[i].filter([&](kelvo_formula* core) {
      return !has_transition(std::array{core->to_set(), _unsatisfied_untils}, escape);
    });
    if (layer.empty()) break;
    valid.push_back(std::move(layer));
  }
  return valid;
}

}  // namespace kelvo
