#pragma once

#include <cstdint>
#include <vector>

#include "formula/sat/cnf_encoder.h"

namespace kelvo {

// The model that a fresh Minisat solver finds for the clauses of an encoding, worked out without
// one where the solver would meet no conflict.
//
// Most questions of the search are all but settled by unit propagation: a fresh solver spends far
// more on building its tables than on searching. Without a conflict, its search is fixed: after the
// units, it rebuilds its order of variables from those still free, in ascending order, with every
// activity 0. Taking from that heap gives the first variable and then the others from the last
// down. It sets each free one to false and propagates, and the propagated values do not depend on
// the order of propagation. Where a conflict comes after a decision, the solver would learn and
// jump back; that course is left to the solver itself.
class propagation_model {
 public:
  enum outcome { satisfied, unsatisfiable, needs_solver };

  // Runs unit propagation and the decisions over the clauses.
  outcome solve(const cnf_encoder& encoding);
  // Of a DIMACS variable, after `satisfied`.
  bool value(int variable) const { return _values[variable] == true_value; }

 private:
  enum : uint8_t { unassigned, true_value, false_value };

  void index_clauses(const cnf_encoder& encoding);
  bool is_true(int literal) const;
  bool is_false(int literal) const;
  // Sets the literal and propagates; false on a conflict.
  bool assign(int literal);
  bool propagate();
  // The clause's one literal left to make true, 0 when it is satisfied or has two free literals;
  // `conflict` when every literal is false.
  int unit_of(const cnf_encoder::clause& clause) const;
  std::vector<int> decision_order() const;

  static constexpr int conflict = -1 << 30;

  const std::vector<cnf_encoder::clause>* _clauses = nullptr;
  std::vector<uint8_t> _values;
  // For each literal, the clauses in which it occurs negated: those that its truth can make unit.
  std::vector<uint32_t> _first_occurrence;
  std::vector<uint32_t> _occurrences;
  std::vector<int> _queue;
  size_t _queue_head = 0;
};

}  // namespace kelvo
