#include "formula/sat/propagation_model.h"

#include <algorithm>
#include <cstdlib>

namespace kelvo {
namespace {

uint32_t code_of(int literal) { return 2 * static_cast<uint32_t>(std::abs(literal)) + (literal < 0); }

}  // namespace

propagation_model::outcome propagation_model::solve(const cnf_encoder& encoding) {
  load(encoding);
  // The units first, as the solver takes them while the clauses come. No longer clause can be
  // unit before a literal is set, and propagation visits each one that a literal shortens.
  for (size_t start = 0; start < _clauses.size(); start += 3) {
    if (_clauses[start + 1] == no_literal && !assign(_clauses[start])) return unsatisfiable;
  }
  // The solver has the variables up to the largest in the clauses.
  const code end = static_cast<code>(_truth.size());
  code first = 2;
  while (first < end && _truth[first] != 0) first += 2;
  if (first >= end) return satisfied;
  if (!assign(first + 1)) return needs_solver;
  for (code variable = end - 2; variable > first; variable -= 2) {
    if (_truth[variable] == 0 && !assign(variable + 1)) return needs_solver;
  }
  return satisfied;
}

// Codes the clauses and lists, for each literal, the clauses that hold its negation: counts, then
// the end of each list, then its start as the list is filled from its end.
void propagation_model::load(const cnf_encoder& encoding) {
  const size_t codes = 2 * static_cast<size_t>(encoding.variable_count()) + 2;
  _first_occurrence.assign(codes + 1, 0);
  _clauses.resize(3 * encoding.clauses().size());
  code* coded = _clauses.data();
  for (const cnf_encoder::clause& clause : encoding.clauses()) {
    for (int literal : clause) {
      *coded = literal == 0 ? no_literal : code_of(literal);
      if (literal != 0) ++_first_occurrence[*coded ^ 1];
      ++coded;
    }
  }
  for (size_t i = 1; i <= codes; ++i) _first_occurrence[i] += _first_occurrence[i - 1];
  _occurrences.resize(_first_occurrence[codes]);
  for (size_t start = _clauses.size(); start > 0;) {
    start -= 3;
    for (size_t i = start; i < start + 3 && _clauses[i] != no_literal; ++i) {
      _occurrences[--_first_occurrence[_clauses[i] ^ 1]] = static_cast<uint32_t>(start);
    }
  }
  _truth.assign(codes, 0);
  _queue.clear();
  _queue_head = 0;
}

bool propagation_model::assign(code literal) {
  if (_truth[literal] != 0) return _truth[literal] > 0;
  _truth[literal] = 1;
  _truth[literal ^ 1] = -1;
  _queue.push_back(literal);
  return propagate();
}

bool propagation_model::propagate() {
  while (_queue_head < _queue.size()) {
    const code literal = _queue[_queue_head++];
    // The clauses that hold its negation, which is now false.
    for (uint32_t i = _first_occurrence[literal]; i < _first_occurrence[literal + 1]; ++i) {
      const code unit = unit_of(&_clauses[_occurrences[i]]);
      if (unit == conflict) return false;
      if (unit == no_literal) continue;
      _truth[unit] = 1;
      _truth[unit ^ 1] = -1;
      _queue.push_back(unit);
    }
  }
  return true;
}

propagation_model::code propagation_model::unit_of(const code* clause) const {
  code free_literal = no_literal;
  for (int i = 0; i < 3 && clause[i] != no_literal; ++i) {
    const int8_t truth = _truth[clause[i]];
    if (truth > 0) return no_literal;
    if (truth < 0) continue;
    if (free_literal != no_literal && free_literal != clause[i]) return no_literal;
    free_literal = clause[i];
  }
  return free_literal != no_literal ? free_literal : conflict;
}

}  // namespace kelvo
