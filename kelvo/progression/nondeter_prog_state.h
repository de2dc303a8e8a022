// One state of the depth-first search, and the memory that all states of a check share.
//
// A state is a conjunction of formulas. Its transitions are the models of its unfolding: the atoms
// and markers of a model are the label, its true Next formulas the successor. A formula found to
// hold nowhere on a model of the input joins the avoid constraint, which bars every transition into
// it. That is also how the search backtracks: a state gets no further successor only after the
// avoid constraint has come to exclude it.
//
// Each group of operations below names the source file that holds it.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "formula/kelvo_formula.h"
#include "progression/check_solver.h"

namespace kelvo {

// A transition: the literals that hold now, and the state for the next position.
struct successor {
  kf_prt_set label;
  kelvo_formula* next;

  bool operator==(const successor&) const = default;
};

// An entry of the history graph: how the fulfilment search came to a state.
struct node {
  kelvo_formula* state;
  kelvo_formula* ucore;  // An unsatisfiable core recorded for the state, or null.
  kf_prt_set label;
  kelvo_formula* pre_state;  // Null for a root.
};

class nondeter_prog_state {
 public:
  // Layers that lead away from fulfilment. Layer 0 holds the conjunction of the pending Untils.
  // The others hold cores. Beside the pending Untils, a core of layer 1 fulfils none of them, and a
  // core of any later layer has only transitions into a core of the layer below.
  using sequence = std::vector<kf_prt_set>;

  template <class Value>
  using ordered_map = std::map<kelvo_formula*, Value, by_id>;
  // The depths, from 2 on, at which a literal stands directly below Nexts.
  using depth_map = ordered_map<std::set<int>>;

  // ---- The state and the shared memory (nondeter_prog_state.cpp)

  // The first state of a check fixes the global conjuncts and the first avoid constraint.
  explicit nondeter_prog_state(kelvo_formula* state);
  // Forgets everything, for the next check.
  static void reset();
  static void destroy() {}

  void set_global();
  void set_input_flatted();
  // Whether the unfolding of the first state implies that of f.
  static bool is_initially(kelvo_formula* f);
  // Adds the layers from 1 on to the global formula.
  static void update_global_flatted_formula(const sequence& seq);

  // ---- Formulas from sets, and conjunct sets (conjuncts.cpp). Chains over nothing are null.

  // The And chain of the elements, without those of the form !X f.
  static kelvo_formula* convert_to_formula(const kf_prt_set& set);
  static kelvo_formula* AND(const kf_prt_set& set) { return convert_to_formula(set); }
  static kelvo_formula* OR(const kf_prt_set& set);
  static kelvo_formula* generate_constraint(const kf_prt_set& set) { return OR(set); }
  static kelvo_formula* create_list_formula(std::span<const kf_prt_set> sets);
  // X f, with the X pushed through And and Or.
  static kelvo_formula* apply_next(kelvo_formula* f);
  static kelvo_formula* apply_next_n(kelvo_formula* f, int n);
  static kelvo_formula* negation_next(kelvo_formula* f);
  // f without the global conjuncts of the first state.
  static kelvo_formula* erase_global(kelvo_formula* f);
  // Whether every conjunct of f2 is one of f1.
  static bool contain(kelvo_formula* f1, kelvo_formula* f2);
  static bool contain_one_of(kelvo_formula* f, const kf_prt_set& candidates);
  // f1 without the conjuncts of f2; null unless it has them all, and more.
  static kelvo_formula* erase_from(kelvo_formula* f1, kelvo_formula* f2);
  static kf_prt_set intersect(const kf_prt_set& a, const kf_prt_set& b) { return a.common_with(b); }
  static void split_binary(const kf_prt_set& set, kf_prt_set& first, kf_prt_set& second);
  // The atoms and Next formulas of an unfolded formula.
  static kf_prt_set propAtoms(kelvo_formula* f) { return propAtoms_child(f); }
  static kf_prt_set propAtoms_child(kelvo_formula* f);

  // ---- The avoid constraint (avoid_constraint.cpp). Builders give null for no constraint.

  void set_avoid();
  // From now on no transition leads into f; with null, there are no transitions at all.
  static void update_avoid_with(kelvo_formula* f);
  static bool imply_avoid() { return false; }
  // Exactly one of X p and X !p, for each atom: to the solver they are unrelated leaves.
  static kelvo_formula* avoid_next_false(const kf_prt_set& atoms);
  static kelvo_formula* create_next_avoid_false(kelvo_formula* f, int n);
  // The propositional global conjuncts hold at the next position, too.
  static kelvo_formula* global_next_true();
  static kelvo_formula* next_must_true(kelvo_formula* global);
  static kelvo_formula* prop_in_globals();
  static bool is_prop(kelvo_formula* f);
  // Both kinds of constraint for the literals below two or more Nexts.
  kelvo_formula* global_next_n_true();
  static kelvo_formula* get_next_n_formula(kelvo_formula* f, const std::set<int>& a,
                                           const std::set<int>& b);
  void get_next_deep_map(depth_map& depths) { get_next_deep_map_from(_state, depths); }
  static void get_next_deep_map_from(kelvo_formula* f, depth_map& depths);
  static void get_next_deep_from(kelvo_formula* next, depth_map& depths);
  // The depth of the last entry if each is an atom with one depth, else 0; -1 without entries.
  static int common_deep(const depth_map& depths);

  // ---- Labels, successors and the pending Untils (pending_untils.cpp)

  static kf_prt_set current_in(const kf_prt_set& model);
  // The conjunction of the f whose X f is in the model and a leaf of the state's unfolding.
  static kelvo_formula* next_in(const kf_prt_set& model, kelvo_formula* flatted);
  static kelvo_formula* next_in(const kf_prt_set& model, const kf_prt_set& leaves);
  // The transition of a model. Strikes fulfilled Untils off the pending ones; when none was
  // pending, those of the successor are the next batch.
  successor assignment_pair(const kf_prt_set& model);
  static successor empty_pair() { return {{}, kelvo_formula::FALSE()}; }
  // The markers of the Until conjuncts.
  static kf_prt_set get_until_element_of(kelvo_formula* f);
  static bool no_need_fulfilled(kelvo_formula* f);
  static void initial_unsatisfied(kelvo_formula* root);
  void update_unsatisfied();
  static void set_unsatisfied_untils();

  // ---- The successor choice (successor_choice.cpp)

  // The next transition to try, or the empty pair when the state lies on no model of the input.
  successor get_next_pair(size_t depth);

  // ---- The history graph, witness paths and kept sequences (history.cpp)

  // Gives f a node and records the step from f to g, unless g is null.
  static void update_node(kelvo_formula* f, kelvo_formula* ucore, const kf_prt_set& label,
                          kelvo_formula* g);
  static void add_transition_to_node(kelvo_formula* pre, const kf_prt_set& label, kelvo_formula* g);
  static void clear_f_node_map() { _f_node_map.clear(); }
  static void print_f_node_map() {}
  // Whether the unfolded formula f holds in the model.
  static bool model(const kf_prt_set& model, kelvo_formula* f);
  // The first of the states that the model is a transition of, or null.
  static kelvo_formula* previous_state(const kf_prt_set& states, const kf_prt_set& model);
  // Stores the steps from `_unsat_root` to f in `_witness`.
  static void fill_witness_from_to(kelvo_formula* f);
  static void update_seq(sequence& seq, const kf_prt_set& cores, size_t pos);
  static void print_seq(const sequence& seq);
  static void update_pre_seq_hist(const kf_prt_set& model, sequence seq);
  static void update_until_avoid_seqs(const kf_prt_set& model, sequence seq);
  static sequence adjust_to_unsatisfied(sequence seq);
  static void update_history(kelvo_formula* f, const kf_prt_set& set);
  static std::pair<kf_prt_set, bool> match_from_history(kelvo_formula* f, const kf_prt_set& set);

  // ---- Check formulas, invariants and cores (cores.cpp)

  // The transitions out of a that do not lead into b, under the global formula and the avoid
  // constraint. Either may be null.
  static kelvo_formula* create_check_formula(kelvo_formula* a, kelvo_formula* b);
  static kelvo_formula* create_check_formula(const kf_prt_set& states, kelvo_formula* b);
  // Whether every transition out of f leads into f.
  static bool is_invariant(kelvo_formula* f);
  // Whether f is an invariant from which no pending Until is ever fulfilled. Being an invariant is
  // not enough: G X F q keeps F q in every state, fulfilled or not.
  static bool is_trap(kelvo_formula* f);
  // Some of the conjuncts that by themselves have no transition that escapes from `target`, the
  // layer `layer` of a sequence (see `escape_from`), or none at all when it is null. With a target
  // the pending Untils go unsaid. Null when no conjunct is needed.
  static kelvo_formula* MUC(const kf_prt_set& conjuncts, kelvo_formula* target, size_t layer);
  // Disjoint cores of f, other than those in `used` where that is possible.
  static kf_prt_set MUC_set(kelvo_formula* f, kf_prt_set used, kelvo_formula* target, size_t layer);
  // Cores for the layer above `pos` that cover all the states. Empty when the pending Untils alone
  // cannot escape from layer `pos`.
  static kf_prt_set compute_muc(const kf_prt_set& states, const sequence& seq, size_t pos);

  // ---- The fulfilment search (fulfilment_search.cpp)

  // The conjunction of the layers 0 to n: the candidate invariant.
  static kelvo_formula* update_avoid(const sequence& seq, int n);
  // Explores states until all their successors share their common conjuncts, and returns those.
  // Returns nothing when it has found a witness path instead.
  kf_prt_set distinguish_states(kf_prt_set& explored);
  // The layers that the shared conjuncts give; none when they already make a trap.
  static void initial_seq(sequence& seq, const kf_prt_set& shared);
  // A witness step, or the empty pair after a trap has been avoided.
  successor compute_next_pair_via_seq(sequence seq, kf_prt_set states);
  // Searches along a kept sequence; false when there is none or it does not settle this state.
  bool compute_next_pair_from_history(successor& result);

  // ---- A fulfilment search by one core per state (unsat_invariant.cpp)

  // A core of f by deleting single conjuncts.
  static kelvo_formula* MUC(kelvo_formula* f, kelvo_formula* target);
  // A transition of f that avoids `ucore` and every potential core, or the empty set.
  static kf_prt_set UC(kelvo_formula* f, kelvo_formula* ucore);
  static bool is_potential_unsat_invariant();
  // Explores from f until a witness path is stored or no state has a transition left.
  static void UNSAT_INVARIANT(kelvo_formula* f);
  static void UNSAT_INVARIANT_BACK();

  // ---- The shared memory

  // The markers of the Untils that the path has yet to fulfil, and those Untils.
  static inline kf_prt_set _unsatisfied;
  static inline kf_prt_set _unsatisfied_untils;
  // False from the fulfilment of the last Until of a batch to the start of the next batch.
  static inline bool _no_until_fulfilled = true;
  // The globally conjuncts of the first state, and the unfolding of all that always holds.
  static inline kf_prt_set _globals;
  static inline kelvo_formula* _global_flatted_formula = nullptr;
  // Conjunctions without the global conjuncts, by `erase_global`; null where nothing is left.
  static inline kelvo_formula::kf_map<kelvo_formula*> _own_parts;
  static inline bool _global_not_set = true;
  static inline kelvo_formula* _input_flatted = nullptr;
  // The avoid constraint, the formulas it bars, and the latest of them.
  static inline kelvo_formula* _avoid = nullptr;
  static inline kf_prt_set _avoids;
  static inline kelvo_formula* _last_invariant = nullptr;
  // A condition on the next transition that would close a loop.
  static inline kelvo_formula* _next_wanted = nullptr;
  // The steps toward a fulfilment, last step first.
  static inline std::vector<successor> _witness;
  // The history graph and its root.
  static inline ordered_map<node> _f_node_map;
  static inline kelvo_formula* _unsat_root = nullptr;
  // The sequence of the last search that found a witness, and one for each Until.
  static inline sequence _pre_seq_hist;
  static inline ordered_map<sequence> _until_avoid_seqs;
  static inline ordered_map<std::vector<kf_prt_set>> _hist_map;
  static inline kf_prt_set _potential_unsat;

 private:
  class sequence_search;

  // The condition on a transition that fulfils a pending Until.
  static kelvo_formula* fulfilment() { return OR(_unsatisfied); }
  // The condition on a transition that does not lead into `target`, the layer `layer` of a
  // sequence; null without a target. The pending Untils of layer 0 are escaped from by fulfilling
  // one, even where the successor asks for it anew.
  static kelvo_formula* escape_from(kelvo_formula* target, size_t layer);
  // The transitions out of `from` on which `condition` holds, under the global formula and the
  // avoid constraint. Either may be null.
  static kelvo_formula* transitions_with(kelvo_formula* from, kelvo_formula* condition);
  // Whether the check formula of `from` has a model in which `condition` (may be null) holds.
  static bool has_transition(kelvo_formula* from, kelvo_formula* condition);
  static bool has_transition(std::span<const kf_prt_set> conjuncts, kelvo_formula* condition);
  // A model of the check formula of `states` in which `condition` holds, as `kelvo_formula::SAT`
  // would give one; empty when there is none.
  static kf_prt_set transition_model(const kf_prt_set& states, kelvo_formula* condition);
  static kf_prt_set core_by_halving(const kf_prt_set& conjuncts, kelvo_formula* condition);

  void avoid_dead_state();
  successor search_fulfilment();
  static successor take_witness_step();
  static sequence kept_sequence();
  static sequence still_valid(const sequence& seq);

  kelvo_formula* _state;
  kelvo_formula* _flatted;

  // For the yes or no questions and the models of distinguish_states, and for the question of the
  // successor choice, which the global formula does not constrain.
  static inline check_solver _solver;
  static inline check_solver _search_solver{check_solver::models};
  static inline check_solver _step_solver;
};

}  // namespace kelvo
