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
  bool value(int variable) const { return _truth[2 * static_cast<size_t>(variable)] > 0; }

 private:
  // Literals are coded 2v for v and 2v + 1 for -v, so that a literal's negation is its code with
  // the last bit flipped. There is no variable 0: code 0 ends a clause of fewer than three
  // literals, and code 1 stands for a conflict.
  using code = uint32_t;
  static constexpr code no_literal = 0;
  static constexpr code conflict = 1;

  void load(const cnf_encoder& encoding);
  // Makes the literal true and propagates; false on a conflict.
  bool assign(code literal);
  // Sets a free literal and queues it for propagation.
  void make_true(code literal);
  bool propagate();
  // The clause's one literal left to make true; `no_literal` when it is satisfied or has two free
  // literals, `conflict` when every literal is false.
  code unit_of(const code* clause) const;

  std::vector<code> _clauses;  // Three codes for each clause.
  // 1 for a true literal, -1 for a false one, 0 for a free one.
  std::vector<int8_t> _truth;
  // For each literal, the places in the clauses where it occurs negated, which its truth can make
  // unit: the last place, and from each place the one before it.
  static constexpr uint32_t no_place = ~uint32_t(0);
  std::vector<uint32_t> _last_place;
  std::vector<uint32_t> _earlier_place;
  std::vector<code> _queue;
  size_t _queue_head = 0;
};

}  // namespace kelvo
