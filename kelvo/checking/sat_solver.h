#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formula/dnf/dnf_formula.h"
#include "formula/obligation/olg_item.h"

namespace kelvo {

// A second checker, whose successors are the clauses of a state's disjunctive normal form. It also
// decides satisfiability over finite traces.
class sat_solver {
 public:
  sat_solver() = default;
  // Frees every formula of the run.
  ~sat_solver();
  sat_solver(const sat_solver&) = delete;
  sat_solver& operator=(const sat_solver&) = delete;

  void init();
  // Satisfiability over infinite traces. A null or empty text is not satisfiable.
  bool sat(kelvo_formula* f);
  bool sat(kelvo_formula& f) { return sat(&f); }
  bool sat(const char* text);
  bool sat(const std::string& text) { return sat(text.c_str()); }
  // Searches from f for a strongly connected component that fulfils the Untils of one of its
  // states.
  bool tarjan(kelvo_formula* f);
  // Satisfiability over finite traces.
  bool satLTLf(kelvo_formula* f);

  // Whether the literals meet the obligations of f: the right operands of its temporal operators.
  static bool scc_sat(const kelvo_formula* f, const kf_prt_set& literals);
  // The Untils of `state` that the clause does not merely postpone: it drops them, or it takes one
  // of the ways to satisfy their right operand.
  static kf_prt_set fulfilled_untils(kelvo_formula* state, const dnf_clause& clause);
  // Adds the elements of the op tree f, which may be null.
  static void split2set(int op, kelvo_formula* f, kf_prt_set& elements);
  static std::string set_to_string(const kf_prt_set& set);
  // Append a word: the path and then one letter for ever, or a prefix and a loop (last label
  // first).
  void generate_evidence(const olg_item::model& letter);
  void generate_evidence(std::span<const kf_prt_set> prefix, std::span<const kf_prt_set> loop);
  std::string get_result() const { return "(" + _result + ")"; }

  // After a satisfiable answer: the labels of the transitions that the search took.
  std::string _evidence;

 private:
  bool follow(kelvo_formula* f, const dnf_clause& clause);
  void record_transition(kelvo_formula* f, const dnf_clause& clause);
  void generate_loop_evidence(kelvo_formula* target);
  void close_component(kelvo_formula* root);
  std::optional<bool> finite_pre_check(kelvo_formula* f);

  int _index = 1;
  std::vector<kelvo_formula*> _stack;
  std::unordered_set<kelvo_formula*> _on_stack;
  std::string _result;
  // For each state, the Untils that the transitions found so far in its component fulfil.
  kelvo_formula::kf_map<kf_prt_set> _scc_labels;

  // Depth-first and low-link numbers.
  static inline kelvo_formula::kf_map<int> dfn;
  static inline kelvo_formula::kf_map<int> low;
  // The label and the source of every transition explored, also on branches that failed.
  static inline std::vector<kf_prt_set> _path;
  static inline std::vector<kelvo_formula*> _states;
  static inline std::unordered_set<kelvo_formula*> ltlf_visited;
};

// The text of f with every temporal operator replaced by its right operand.
std::string scc_str(const kelvo_formula* f);

}  // namespace kelvo
