/*
 * Builds a component of the state graph from a labelled cycle of formulas or by merging two
 * components, and works out which Untils it leaves unfulfilled. Each constructor fills `_states`
 * and `_satisfied` before it calls `set_root`, because the cores are derived from the states, and
 * the unsatisfied Untils from the cores and the satisfied markers.
 */
#include "checking/scc.h"

#include <iostream>

#include "checking/nondeter_checker.h"
#include "formula/connectives.h"
#include "formula/failure.h"

namespace kelvo {

scc::scc(const std::vector<kelvo_formula*>& path, const std::vector<kf_prt_set>& labels) {
  if (path.size() != labels.size()) throw run_error("states and edges sizes are not equal: ");
  if (path.empty()) throw run_error("scc: a component needs at least one state");
  const std::vector<scc_state> states(path.begin(), path.end());
  for (size_t i = 0; i < states.size(); ++i) {
    // The remainder closes the cycle: of 3 states, label 2 leads from state 2 back to state 0, and
    // a single state gets a loop to itself.
    const scc_transition transition(labels[i], states[(i + 1) % states.size()]);
    // A formula that recurs on the path keeps its first entry, which gathers the transitions of
    // every occurrence.
    _states.try_emplace(states[i]._id, states[i]).first->second.add_transition(transition.unique());
    _satisfied.insert(get_mark_untils(labels[i]));
  }
  set_root(states.front()._id);
}

scc::scc(const scc_state& root, state_map states, kf_prt_set satisfied)
    : _satisfied(std::move(satisfied)), _states(std::move(states)) {
  set_root(root._id);
}

void scc::set_root(int id) {
  _root = &_states.at(id);
  _cores = set_cores();
  _unsatisfied = set_unsatisfied();
}

std::unique_ptr<scc> scc::merge(const scc& other) const {
  state_map states = _states;
  for (const auto& [id, state] : other._states) {
    const auto [entry, is_new] = states.try_emplace(id, state);
    if (!is_new) entry->second = entry->second.merge(state);
  }
  kf_prt_set satisfied = _satisfied;
  satisfied.insert(other._satisfied);
  // This root still belongs to one of the old components. The constructor takes only its number
  // and points `_root` at the entry in the new map.
  const scc_state* root = _root->_id < other._root->_id ? _root : other._root;
  return std::make_unique<scc>(*root, std::move(states), std::move(satisfied));
}

kf_prt_set scc::set_cores() const {
  kf_prt_set cores = _root->_formula->to_set();
  for (const auto& entry : _states) cores = cores.common_with(entry.second._formula->to_set());
  return cores;
}

kf_prt_set scc::set_unsatisfied() const {
  return _cores.filter([this](kelvo_formula* f) {
    return f->oper() == kelvo_formula::Until && !_satisfied.contains(f->get_var());
  });
}

kf_prt_set scc::get_mark_untils(const kf_prt_set& label) {
  return nondeter_checker::collect_until(label);
}

kelvo_formula* scc::get_core_false() const {
  if (_cores.empty()) return kelvo_formula::FALSE();
  return make_not(nondeter_prog_state::convert_to_formula(_cores.map(make_next)));
}

void scc::print() const {
  std::cout << "root id is: " << _root->_id << '\n';
  for (const auto& entry : _states) {
    entry.second.print();
    std::cout << '\n';
  }
  std::cout << "Satisfied:\n";
  checker::print(_satisfied);
}

}  // namespace kelvo
