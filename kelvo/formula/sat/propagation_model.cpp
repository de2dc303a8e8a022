#include "formula/sat/propagation_model.h"

#include <cstdlib>
#include <utility>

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

// Codes the clauses and links, for each literal, the places of its negation in them.
void propagation_model::load(const cnf_encoder& encoding) {
  const size_t codes = 2 * static_cast<size_t>(encoding.variable_count()) + 2;
  _last_place.assign(codes, no_place);
  _clauses.resize(3 * encoding.clauses().size());
  _earlier_place.resize(_clauses.size());
  uint32_t place = 0;
  for (const cnf_encoder::clause& clause : encoding.clauses()) {
    for (int literal : clause) {
      if (literal == 0) {
        _clauses[place] = no_literal;
      } else {
        const code coded = code_of(literal);
        _clauses[place] = coded;
        _earlier_place[place] = std::exchange(_last_place[coded ^ 1], place);
      }
      ++place;
    }
  }
  _truth.assign(codes, 0);
  _queue.clear();
  _queue_head = 0;
}

bool propagation_model::assign(code literal) {
  if (_truth[literal] != 0) return _truth[literal] > 0;
  make_true(literal);
  return propagate();
}

void propagation_model::make_true(code literal) {
  _truth[literal] = 1;
  _truth[literal ^ 1] = -1;
  _queue.push_back(literal);
}

bool propagation_model::propagate() {
  while (_queue_head < _queue.size()) {
    const code literal = _queue[_queue_head++];
    // The clauses that hold its negation, which is now false.
    for (uint32_t place = _last_place[literal]; place != no_place; place = _earlier_place[place]) {
      const code unit = unit_of(&_clauses[place - place % 3]);
      if (unit == conflict) return false;
      if (unit != no_literal) make_true(unit);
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
