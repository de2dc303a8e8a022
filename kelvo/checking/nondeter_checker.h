#pragma once

#include <memory>
#include <vector>

#include "checking/checker.h"
#include "checking/scc.h"
#include "progression/nondeter_prog_state.h"

namespace kelvo {

// Decides satisfiability over infinite traces: by the obligation pre-check where that is enough,
// else by a depth-first search for a lasso, a path of states that returns to one of them and
// fulfils all Untils of that state on the loop.
//
// The search state is static, so there is one checker at a time.
class nondeter_checker final : public checker {
 public:
  // f is simplified.
  explicit nondeter_checker(kelvo_formula* f);
  ~nondeter_checker();

  bool check() override;
  void show_evidence() override {}
  // The search without the pre-check.
  bool search();
  // Whether a lasso extends the path. If so, the path is left as that lasso.
  bool dfs() override;

  // f with every Next pushed through And and Or.
  static kelvo_formula* seperate_next(kelvo_formula* f);
  // The path position of a state. A new state gets -1, and is recorded at the end of the path.
  static int visited(kelvo_formula* state);
  // Whether the loop from path position `start` over the last label is accepting.
  static bool model(int start);
  // The until markers that are true in the label.
  static kf_prt_set collect_until(const kf_prt_set& label);

  // When a batch of Untils has just been fulfilled, steers the next transition toward a state that
  // the path held before that batch began.
  void set_next_wanted(kelvo_formula* state);
  static kelvo_formula* get_next_wanted(kelvo_formula* flat);
  // The condition on a transition with the Next formulas `nexts` to lead to `state`, or null.
  static kelvo_formula* get_next_formula(kelvo_formula* state, const kf_prt_set& nexts);
  // The Next leaves of an unfolded formula, other than those of globally formulas.
  static kf_prt_set get_nexts(kelvo_formula* flat);
  static void set_solver_next_computed(kelvo_formula* f) { nondeter_prog_state::_next_wanted = f; }

  // Adds a component, merged with all that it overlaps.
  void update_scc(std::unique_ptr<scc> component);
  // Whether f has no transition together with any one of `others`.
  static bool unsat_of_core(kelvo_formula* f, const kf_prt_set& others);

  std::vector<std::unique_ptr<scc>> _sccs;

  // The path, the label of the edge that leaves each position, and the position of each state.
  static inline std::vector<kelvo_formula*> _visited;
  static inline std::vector<kf_prt_set> _visited_edges;
  static inline kelvo_formula::kf_map<int> _formula_ints;
  // The end of the path at the last but one and at the last next-wanted computation.
  static inline int _satisfied_pos = 0;
  static inline int _next_satisfied_pos = 0;
  static inline int compute_next_wanted_count_ = 0;
  static inline bool _start = true;

 private:
  static void backtrack();
};

}  // namespace kelvo
