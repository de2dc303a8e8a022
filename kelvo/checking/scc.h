#pragma once

#include <map>
#include <memory>

#include "checking/scc_state.h"

namespace kelvo {

// A strongly connected component of the state graph.
class scc {
 public:
  using state_map = std::map<int, scc_state>;

  // The cycle on which label i leads from state i to the next state, or back to the first.
  scc(const std::vector<kelvo_formula*>& path, const std::vector<kf_prt_set>& labels);
  // `root` is one of `states`.
  scc(const scc_state& root, state_map states, kf_prt_set satisfied);
  scc(const scc&) = delete;
  scc& operator=(const scc&) = delete;

  bool contain(int id) const { return _states.contains(id); }
  // The union of both components, rooted at the root with the smaller number.
  std::unique_ptr<scc> merge(const scc& other) const;
  kf_prt_set set_cores() const;
  kf_prt_set set_unsatisfied() const;
  static kf_prt_set get_mark_untils(const kf_prt_set& label);
  // The condition on a transition to leave the cores behind; false when there are none.
  kelvo_formula* get_core_false() const;
  bool unsat_core() const { return false; }
  void print() const;

  const scc_state* _root = nullptr;
  kf_prt_set _cores;        // The conjuncts that all states share.
  kf_prt_set _satisfied;    // The until markers that are true on some transition.
  kf_prt_set _unsatisfied;  // The Untils among the cores that no transition fulfils.
  state_map _states;

 private:
  void set_root(int id);
};

}  // namespace kelvo
