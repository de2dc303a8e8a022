// Satisfying assignments of propositional formulas.

#include <minisat/core/Solver.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "formula/connectives.h"
#include "formula/failure.h"
#include "formula/messages.h"
#include "formula/sat/cnf_encoder.h"
#include "formula/sat/propagation_model.h"

namespace kelvo {
namespace {

// The one encoder is reused, so the returned encoding holds only until the next call; a caller
// must finish with it first.
const cnf_encoder& encode(kelvo_formula* f) {
  static cnf_encoder encoder;
  encoder.toDIMACS(f->unique());
  return encoder;
}

// The literals of the leaves under the values of their variables.
template <typename Values>
kf_prt_set leaf_literals(const cnf_encoder& encoding, const Values& is_true) {
  std::vector<kelvo_formula*> literals;
  literals.reserve(encoding.leaves().size());
  for (const auto& [variable, leaf] : encoding.leaves()) {
    literals.push_back(is_true(variable) ? leaf : make_not(leaf));
  }
  return kf_prt_set(std::move(literals));
}

// The model where unit propagation settles the question: a fresh solver's, or none.
bool propagated_model(const cnf_encoder& encoding, kf_prt_set& model) {
  static propagation_model propagation;
  // True means that `model` is the answer, where an empty set stands for unsatisfiable. On false
  // it is left as it was and the solver must decide.
  switch (propagation.solve(encoding)) {
    case propagation_model::unsatisfiable:
      model = {};
      return true;
    case propagation_model::satisfied:
      model = leaf_literals(encoding, [](int variable) { return propagation.value(variable); });
      return true;
    case propagation_model::needs_solver:
      break;
  }
  return false;
}

}  // namespace

kf_prt_set kelvo_formula::SAT() {
  // The set is not empty here because an empty one means unsatisfiable.
  if (_op == True) return {TRUE()};
  return _op == False ? kf_prt_set() : SAT_core();
}

kf_prt_set kelvo_formula::SAT_core() {
  ++_sat_count;
  const cnf_encoder& encoding = encode(this);
  kf_prt_set model;
  if (propagated_model(encoding, model)) return model;
  Minisat::Solver solver;
  // Each step can find a contradiction: while clauses are added, in simplification or in the
  // search. All three give the empty set.
  if (!encoding.load_into(solver) || !solver.simplify() || !solver.solve()) return {};
  return leaf_literals(encoding, [&](int variable) {
    // DIMACS variables count from 1, Minisat's from 0, so leaf variable 3 is read as 2. A value
    // the model leaves undefined counts as false.
    return solver.modelValue(variable - 1) == Minisat::lbool(true);
  });
}

std::vector<std::vector<int>> kelvo_formula::toDIMACS(int_prt_map& leaves) {
  const cnf_encoder& encoding = encode(this);
  leaves.insert(encoding.leaves().begin(), encoding.leaves().end());
  std::vector<std::vector<int>> clauses;
  for (const cnf_encoder::clause& clause : encoding.clauses()) {
    // Clauses have a fixed width of three; the copy ends before the first 0, so {-1, 2, 0} becomes
    // {-1, 2}.
    clauses.emplace_back(clause.begin(), std::ranges::find(clause, 0));
  }
  // The unit clause of a lone leaf keeps its terminator.
  if (!is_junction()) clauses.front().push_back(0);
  return clauses;
}

kf_prt_set kelvo_formula::get_prop(const std::string& file_name, const int_prt_map& leaves) {
  std::ifstream file(file_name);
  if (!file) throw run_error("Unable to open file " + file_name);
  std::string verdict, values;
  std::getline(file, verdict);
  // UNSAT must be looked for first, since it contains SAT as well.
  if (verdict.find("UNSAT") != std::string::npos) return {};
  if (verdict.find("SAT") == std::string::npos) throw run_error("minisat computing error!");

  std::getline(file, values);
  kf_prt_set literals;
  for (const std::string& word : split_str(values)) {
    if (word.starts_with('0')) continue;
    const bool is_negative = word.starts_with('-');
    // Adding the flag steps over the minus sign, so `-3` looks up variable 3.
    const auto leaf = leaves.find(std::atoi(word.c_str() + is_negative));
    // Junction variables are not among the leaves that `toDIMACS` hands out, so their values are
    // dropped here.
    if (leaf == leaves.end() || !leaf->second->is_atom()) continue;
    literals.insert(is_negative ? make_not(leaf->second) : leaf->second);
  }
  return literals;
}

void kelvo_formula::print_sat_count() { std::cout << "Total SAT invoking: " << _sat_count << '\n'; }

}  // namespace kelvo
