// Check formulas, invariants and unsatisfiable cores.

#include "formula/connectives.h"
#include "formula/failure.h"
#include "progression/nondeter_prog_state.h"

namespace kelvo {
namespace {

std::string text_or_null(const kelvo_formula* f) { return f != nullptr ? f->to_string() : "NULL"; }

// The Or of the states without their global conjuncts; null when none has others.
kelvo_formula* own_parts(const kf_prt_set& states) {
  std::vector<kelvo_formula*> parts;
  for (kelvo_formula* state : states) {
    if (kelvo_formula* own = nondeter_prog_state::erase_global(state)) parts.push_back(own);
  }
  return nondeter_prog_state::OR(kf_prt_set(std::move(parts)));
}

}  // namespace

kelvo_formula* nondeter_prog_state::create_check_formula(kelvo_formula* a, kelvo_formula* b) {
  return transitions_with(a, b != nullptr ? negation_next(b) : nullptr);
}

kelvo_formula* nondeter_prog_state::transitions_with(kelvo_formula* from,
                                                     kelvo_formula* condition) {
  kelvo_formula* result = conjoin(from != nullptr ? from->flatted() : nullptr, condition);
  return conjoin(conjoin(result, _global_flatted_formula), _avoid);
}

kelvo_formula* nondeter_prog_state::create_check_formula(const kf_prt_set& states,
                                                         kelvo_formula* b) {
  return create_check_formula(own_parts(states), b);
}

kelvo_formula* nondeter_prog_state::escape_from(kelvo_formula* target, size_t layer) {
  if (target == nullptr) return nullptr;
  return layer == 0 ? fulfilment() : negation_next(target);
}

bool nondeter_prog_state::has_transition(kelvo_formula* from, kelvo_formula* condition) {
  const kf_prt_set conjuncts = from != nullptr ? from->to_set() : kf_prt_set();
  return has_transition({&conjuncts, 1}, condition);
}

bool nondeter_prog_state::has_transition(std::span<const kf_prt_set> conjuncts,
                                         kelvo_formula* condition) {
  std::vector<kelvo_formula*> formulas;
  if (condition != nullptr) formulas.push_back(condition);
  for (const kf_prt_set& group : conjuncts) {
    for (kelvo_formula* conjunct : group) formulas.push_back(conjunct->flatted());
  }
  return _solver.satisfiable(_global_flatted_formula, _avoid, formulas);
}

kf_prt_set nondeter_prog_state::transition_model(const kf_prt_set& states,
                                                 kelvo_formula* condition) {
  std::vector<kelvo_formula*> formulas{condition};
  if (kelvo_formula* from = own_parts(states)) formulas.push_back(from->flatted());
  return _search_solver.model(_global_flatted_formula, _avoid, formulas);
}

bool nondeter_prog_state::is_invariant(kelvo_formula* f) {
  return !has_transition(f, negation_next(f));
}

bool nondeter_prog_state::is_trap(kelvo_formula* f) {
  return is_invariant(f) && !has_transition(f, fulfilment());
}

kelvo_formula* nondeter_prog_state::MUC(const kf_prt_set& conjuncts, kelvo_formula* target,
                                        size_t layer) {
  kelvo_formula* escape = escape_from(target, layer);
  if (has_transition({&conjuncts, 1}, escape)) {
    throw run_error("MUC: the formula is satisfiable\n" + text_or_null(AND(conjuncts)) + "\n" +
                    text_or_null(target) + "\n" +
                    text_or_null(transitions_with(AND(conjuncts), escape)));
  }
  if (!has_transition(nullptr, escape)) return nullptr;
  const kf_prt_set core = core_by_halving(conjuncts, escape);
  return AND(target != nullptr ? core.without(_unsatisfied_untils) : core);
}

// Splits each group in turn and drops a half when the other groups get by without it.
kf_prt_set nondeter_prog_state::core_by_halving(const kf_prt_set& conjuncts,
                                                kelvo_formula* condition) {
  // The core found so far, then the groups still to split.
  std::vector<kf_prt_set> groups{{}, conjuncts};
  const auto suffices = [&](const kf_prt_set& half) {
    groups.push_back(half);
    if (!has_transition(groups, condition)) return true;
    groups.pop_back();
    return false;
  };
  while (groups.size() > 1) {
    kf_prt_set first, second;
    split_binary(groups[1], first, second);
    groups.erase(groups.begin() + 1);
    if (first.empty()) {
      groups.front().insert(second);
    } else if (!suffices(first) && !suffices(second)) {
      groups.push_back(std::move(first));
      groups.push_back(std::move(second));
    }
  }
  return groups.front();
}

kf_prt_set nondeter_prog_state::MUC_set(kelvo_formula* f, kf_prt_set used, kelvo_formula* target,
                                        size_t layer) {
  kelvo_formula* escape = escape_from(target, layer);
  const auto enough_without = [&](kelvo_formula* core) -> kelvo_formula* {
    kelvo_formula* rest = erase_from(f, core);
    return rest != nullptr && !has_transition(rest, escape) ? rest : nullptr;
  };
  // What f cannot do without, no part of f can: one pass over the used cores is enough.
  for (kelvo_formula* core : used) {
    if (kelvo_formula* rest = enough_without(core)) f = rest;
  }
  kf_prt_set cores;
  while (f != nullptr) {
    kelvo_formula* core = MUC(f->to_set(), target, layer);
    // The pending Untils alone keep what is left of f from escaping. The cores found so far are
    // beside the point then: see `compute_muc`.
    if (core == nullptr) return {};
    cores.insert(core);
    f = enough_without(core);
  }
  return cores;
}

kf_prt_set nondeter_prog_state::compute_muc(const kf_prt_set& states, const sequence& seq,
                                            size_t pos) {
  kf_prt_set used = pos + 1 < seq.size() ? seq[pos + 1] : kf_prt_set();
  // X c leads into the core c. But to ask for the pending Untils again does not stop their
  // fulfilment, so this gives no core above layer 0.
  const kf_prt_set nexts = pos > 0 ? seq[pos].map(apply_next) : kf_prt_set();
  kelvo_formula* target = OR(seq[pos]);
  kf_prt_set cores;
  for (kelvo_formula* state : states) {
    kelvo_formula* own = erase_global(state);
    if (own == nullptr) return cores;
    const kf_prt_set conjuncts = own->to_set();
    cores.insert(nexts.filter([&](kelvo_formula* x) { return conjuncts.includes(x->to_set()); }));
    used.insert(cores);
    const kf_prt_set found = MUC_set(own, used, target, pos);
    // The pending Untils alone keep this state from escaping, and every explored state holds them:
    // the layers up to `pos` need no layer above them. Cores of the other states would make a layer
    // that leaves this state out, and a trap built on it need not hold all explored states, so the
    // search would end the successors of a state that the avoid constraint does not bar.
    if (found.empty()) return {};
    cores.insert(found);
  }
  return cores;
}

}  // namespace kelvo
