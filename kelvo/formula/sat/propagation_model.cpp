#include "formula/sat/propagation_model.h"

#include <algorithm>
#include <cstdlib>

namespace kelvo {
namespace {

// Literal codes for the occurrence lists: 2v for v, 2v + 1 for -v.
size_t code_of(int literal) { return 2 * static_cast<size_t>(std::abs(literal)) + (literal < 0); }

}  // namespace

propagation_model::outcome propagation_model::solve(const cnf_encoder& encoding) {
  index_clauses(encoding);
  // The units first, as the solver takes them while the clauses come.
  for (const cnf_encoder::clause& clause : *_clauses) {
    const int unit = unit_of(clause);
    if (unit == conflict) return unsatisfiable;
    if (unit != 0 && !assign(unit)) return unsatisfiable;
  }
  for (int variable : decision_order()) {
    if (_values[variable] == unassigned && !assign(-variable)) return needs_solver;
  }
  return satisfied;
}

void propagation_model::index_clauses(const cnf_encoder& encoding) {
  _clauses = &encoding.clauses();
  // The solver has the variables up to the largest in the clauses.
  int variable_count = 0;
  for (const cnf_encoder::clause& clause : *_clauses) {
    for (int literal : clause) variable_count = std::max(variable_count, std::abs(literal));
  }
  const size_t codes = 2 * static_cast<size_t>(variable_count) + 2;
  _values.assign(variable_count + 1, unassigned);
  _first_occurrence.assign(codes + 1, 0);
  for (const cnf_encoder::clause& clause : *_clauses) {
    for (int literal : clause) {
      if (literal != 0) ++_first_occurrence[code_of(-literal) + 1];
    }
  }
  for (size_t code = 0; code < codes; ++code) _first_occurrence[code + 1] += _first_occurrence[code];
  _occurrences.resize(_first_occurrence[codes]);
  std::vector<uint32_t> next(_first_occurrence.begin(), _first_occurrence.end() - 1);
  for (uint32_t index = 0; index < _clauses->size(); ++index) {
    for (int literal : (*_clauses)[index]) {
      if (literal != 0) _occurrences[next[code_of(-literal)]++] = index;
    }
  }
  _queue.clear();
  _queue_head = 0;
}

bool propagation_model::is_true(int literal) const {
  return _values[std::abs(literal)] == (literal > 0 ? true_value : false_value);
}

bool propagation_model::is_false(int literal) const {
  return _values[std::abs(literal)] == (literal > 0 ? false_value : true_value);
}

bool propagation_model::assign(int literal) {
  if (is_true(literal)) return true;
  if (is_false(literal)) return false;
  _values[std::abs(literal)] = literal > 0 ? true_value : false_value;
  _queue.push_back(literal);
  return propagate();
}

bool propagation_model::propagate() {
  while (_queue_head < _queue.size()) {
    const size_t code = code_of(_queue[_queue_head++]);
    for (uint32_t i = _first_occurrence[code]; i < _first_occurrence[code + 1]; ++i) {
      const int unit = unit_of((*_clauses)[_occurrences[i]]);
      if (unit == conflict) return false;
      if (unit == 0) continue;
      _values[std::abs(unit)] = unit > 0 ? true_value : false_value;
      _queue.push_back(unit);
    }
  }
  return true;
}

int propagation_model::unit_of(const cnf_encoder::clause& clause) const {
  int free_literal = 0;
  for (int literal : clause) {
    if (literal == 0) break;
    if (is_true(literal)) return 0;
    if (is_false(literal)) continue;
    if (free_literal != 0 && free_literal != literal) return 0;
    free_literal = literal;
  }
  return free_literal != 0 ? free_literal : conflict;
}

std::vector<int> propagation_model::decision_order() const {
  std::vector<int> order;
  for (int variable = 1; variable < static_cast<int>(_values.size()); ++variable) {
    if (_values[variable] == unassigned) order.push_back(variable);
  }
  if (order.size() > 2) std::reverse(order.begin() + 1, order.end());
  return order;
}

}  // namespace kelvo
