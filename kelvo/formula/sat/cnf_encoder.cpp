/*
 * Builds clauses by walking a formula down from its root. `plus` handles nodes that must hold and
 * `minus` nodes that must fail, and a Not passes control from one to the other. Both number the
 * operands of a node before going into them, from one counter for leaves and junctions. Once the
 * walk has gathered the leaves, constants are pinned, and the clauses can go to a solver.
 */
#include "formula/sat/cnf_encoder.h"

#include <minisat/core/Solver.h>

#include <cassert>
#include <cstdlib>

#include "formula/failure.h"

namespace kelvo {
namespace {

using enum kelvo_formula::opkind;

// Written out as a tree, a formula with shared parts can be exponentially larger than in memory.
// A tree of more nodes than this has about 100,000 clauses.
constexpr int largest_unshared_tree = 200000;

constexpr int positive = 1;
constexpr int negative = 2;

}  // namespace

void cnf_encoder::toDIMACS(kelvo_formula* root) {
  _clauses.clear();
  _leaves.clear();
  _variables.clear();
  _polarities_done.clear();
  _shares_junctions = root->propositional_length() > largest_unshared_tree;
  _variable_count = 1;

  const bool is_negation = root->oper() == Not;
  _clauses.push_back({is_negation ? -1 : 1});
  if (root->is_junction()) {
    plus(root, 1);
  } else {
    kelvo_formula* leaf = is_negation ? root->r_kf() : root;
    assert(!leaf->is_junction());
    _leaves.emplace_back(1, leaf);
  }
  constrain_constants();
}

bool cnf_encoder::load_into(Minisat::Solver& solver) const {
  Minisat::vec<Minisat::Lit> literals;
  for (const clause& dimacs : _clauses) {
    literals.clear();
    for (int literal : dimacs) {
      if (literal == 0) break;
      while (solver.nVars() < std::abs(literal)) solver.newVar();
      literals.push(Minisat::mkLit(std::abs(literal) - 1, literal < 0));
    }
    if (!solver.addClause_(literals)) return false;
  }
  return true;
}

void cnf_encoder::plus(kelvo_formula* f, int literal) {
  // The literal passes unchanged, as `operand_literal` has already given it the sign: for !(a & b)
  // with variable 4, -4 must imply the negation of a & b.
  if (f->oper() == Not) return minus(f->r_kf(), literal);
  if (!needs_clauses(f, positive)) return;
  const auto [left, right] = operand_literals(f);
  if (f->oper() == Or) {
    _clauses.push_back({-literal, left, right});
  } else {
    _clauses.push_back({-literal, left});
    _clauses.push_back({-literal, right});
  }
  plus(f->l_kf(), left);
  plus(f->r_kf(), right);
}

void cnf_encoder::minus(kelvo_formula* f, int literal) {
  if (f->oper() == Not) return plus(f->r_kf(), literal);
  if (!needs_clauses(f, negative)) return;
  const auto [left, right] = operand_literals(f);
  if (f->oper() == Or) {
    // While `literal` holds, the three clauses of an Or bar each pair of values but one, so both
    // operands must be false. An And needs only the last clause, which bars both being true.
    _clauses.push_back({-literal, left, -right});
    _clauses.push_back({-literal, -left, right});
  }
  _clauses.push_back({-literal, -left, -right});
  minus(f->l_kf(), -left);
  minus(f->r_kf(), -right);
}

int cnf_encoder::search(kelvo_formula* leaf) {
  int& variable = _variables[leaf];
  // Numbers given here start above the root's 1, so 0 can mean that the leaf is new.
  if (variable == 0) {
    variable = ++_variable_count;
    _leaves.emplace_back(variable, leaf);
  }
  return variable;
}

std::pair<int, int> cnf_encoder::operand_literals(kelvo_formula* f) {
  const bool is_or = f->oper() == Or;
  const int left = operand_literal(f->l_kf(), is_or ? "TODAMICS-OR" : "TODAMICS-AND");
  return {left, operand_literal(f->r_kf(), is_or ? "TODAMICS-OR" : "TODIMACS-AND")};
}

int cnf_encoder::operand_literal(kelvo_formula* operand, const char* place) {
  const bool is_negation = operand->oper() == Not;
  kelvo_formula* f = is_negation ? operand->r_kf() : operand;
  if (f->oper() == Not) {
    throw run_error(std::string("Error: two Not together in kelvo_formula::") + place);
  }
  const int variable = f->is_junction() ? junction_variable(f) : search(f);
  return is_negation ? -variable : variable;
}

int cnf_encoder::junction_variable(kelvo_formula* f) {
  if (!_shares_junctions) return ++_variable_count;
  int& variable = _variables[f];
  if (variable == 0) variable = ++_variable_count;
  return variable;
}

bool cnf_encoder::needs_clauses(const kelvo_formula* f, int polarity) {
  if (!f->is_junction()) return false;
  if (!_shares_junctions) return true;
  int& done = _polarities_done[f];
  // Records the polarity and tells whether it was missing: after 1, asking for 2 stores 3 and
  // gives true, and asking for 1 again gives false.
  return (std::exchange(done, done | polarity) & polarity) == 0;
}

void cnf_encoder::constrain_constants() {
  // Without these unit clauses a solver could choose the value of a constant freely; a False leaf
  // with variable 4 gives {-4}.
  for (const auto& [variable, leaf] : _leaves) {
    if (leaf->oper() == True) _clauses.push_back({variable});
    if (leaf->oper() == False) _clauses.push_back({-variable});
  }
}

}  // namespace kelvo
