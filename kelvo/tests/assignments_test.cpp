#include <minisat/core/Solver.h>

#include <map>
#include <string>
#include <vector>

#include "formula/sat/cnf_encoder.h"
#include "formula/sat/propagation_model.h"
#include "progression/check_solver.h"
#include "tests/support/formula_test.h"
#include "tests/support/random_formulas.h"
#include "tests/support/reference_checker.h"

namespace kelvo::testing {
namespace {

using Assignments = FormulaTest;
using clause_list = std::vector<std::vector<int>>;

clause_list clauses(kelvo_formula* formula) {
  kelvo_formula::int_prt_map leaves;
  return formula->toDIMACS(leaves);
}

TEST_F(Assignments, ClausesAndNumbering) {
  kelvo_formula::int_prt_map leaves;
  EXPECT_EQ(f("(p | q) & (p | r)")->toDIMACS(leaves),
            (clause_list{{1}, {-1, 2}, {-1, 3}, {-2, 4, 5}, {-3, 4, 6}}));
  EXPECT_EQ(leaves, (kelvo_formula::int_prt_map{{4, f("p")}, {5, f("q")}, {6, f("r")}}));
  EXPECT_EQ(clauses(f("p & !p")), (clause_list{{1}, {-1, 2}, {-1, -2}}));
  EXPECT_EQ(clauses(f("!p")), (clause_list{{-1, 0}}));
  EXPECT_EQ(clauses(make_or(f("p"), make_not(f("!p | (q & r)")))),
            (clause_list{{1}, {-1, 2, -3}, {3, -2, -4}, {3, 2, 4}, {3, 2, -4}, {4, -5, -6}}));
  EXPECT_EQ(failure_of([] { make_and(f("p"), make_not(f("!q")))->SAT(); }),
            "Error: two Not together in kelvo_formula::TODIMACS-AND");
}

TEST_F(Assignments, ModelsNameEveryLeaf) {
  kelvo_formula::_sat_count = 0;
  EXPECT_EQ(f("true")->SAT(), set({"true"}));
  EXPECT_EQ(f("false")->SAT(), set({}));
  EXPECT_EQ(f("X p")->SAT(), set({"X p"}));
  EXPECT_EQ(f("!p")->SAT(), set({"!p"}));
  EXPECT_EQ(f("(p | X q) & !p")->SAT(), set({"!p", "X q"}));
  EXPECT_EQ(output_of(kelvo_formula::print_sat_count).out, "Total SAT invoking: 3\n");
  EXPECT_EQ(f("p & !p")->SAT(), set({}));
  EXPECT_EQ(f("p & true")->SAT(), set({"p", "true"}));
  EXPECT_EQ(f("p & false")->SAT(), set({}));

  // A solver kept for models gives the same literals, also over what it holds for every question.
  check_solver solver(check_solver::models);
  for (const char* text : {"true", "false", "X p", "(p | X q) & !p", "p & !p", "p & true"}) {
    kelvo_formula* formula = f(text);
    EXPECT_EQ(solver.model(nullptr, nullptr, {&formula, 1}), formula->SAT()) << text;
  }
  kelvo_formula* held = f("!p & true");
  kelvo_formula* asked = f("p | X q");
  EXPECT_EQ(solver.model(f("r"), held, {&asked, 1}), set({"!p", "X q", "r", "true"}));
  EXPECT_EQ(solver.model(nullptr, make_and(held, f("false")), {&asked, 1}), set({}));
}

TEST_F(Assignments, HugeEncodings) {
  std::vector<kelvo_formula*> atoms;
  for (unsigned i = 0; i < 65536; ++i) atoms.push_back(kelvo_formula(i).unique());
  const kf_prt_set all(atoms);
  while (atoms.size() > 1) {
    for (size_t i = 0; i < atoms.size() / 2; ++i)
      atoms[i] = make_and(atoms[2 * i], atoms[2 * i + 1]);
    atoms.resize(atoms.size() / 2);
  }
  EXPECT_TRUE(atoms.front()->SAT() == all);

  // 2^60 nodes as a tree, and in both polarities.
  const std::string parity = "p" + test_support::repeated(" <-> q", 60);
  EXPECT_EQ(make_and(f(parity), f("q"))->SAT(), set({"p", "q"}));
  EXPECT_EQ(make_and(make_not(f(parity)), f("q"))->SAT(), set({"!p", "q"}));
  EXPECT_EQ(make_and(make_not(f(parity)), f(parity))->SAT(), set({}));
}

// The atoms of a model, whatever their values.
kf_prt_set leaves_of(const kf_prt_set& model) {
  kf_prt_set both = model.map([](kelvo_formula* literal) { return complement(literal); });
  both.insert(model);
  return both;
}

TEST_F(Assignments, AllSolversAgreeWithTruthTables) {
  random_formulas random(3);
  check_solver solver, model_solver(check_solver::models);
  kelvo_formula* background = nullptr;
  for (int i = 0; i < 2000; ++i) {
    // Mostly the background grows, as it does in the search; sometimes it is another one.
    background = conjoin(i % 5 == 0 ? nullptr : background, f(random.formula(5, 0) + " | c"));
    kelvo_formula* negated = complement(f(random.formula(i % 9, 0)));
    kelvo_formula* question = make_and(background, negated);
    const bool expected = reference_sat(question->to_string());
    const kf_prt_set fresh = question->SAT();
    ASSERT_EQ(!fresh.empty(), expected) << question->to_string();
    ASSERT_EQ(solver.satisfiable(nullptr, background, {&negated, 1}), expected);

    const kf_prt_set kept = model_solver.model(nullptr, background, {&negated, 1});
    ASSERT_EQ(!kept.empty(), expected) << question->to_string();
    if (kept.empty()) continue;
    ASSERT_EQ(leaves_of(kept), leaves_of(fresh)) << question->to_string();
    // The model assigns every leaf, so with it the question is satisfiable only if the model
    // satisfies it.
    ASSERT_TRUE(reference_sat(make_and(question, chain(kelvo_formula::And, kept))->to_string()))
        << question->to_string();
  }
}

// The model of a fresh Minisat solver, loaded as the search loads it; empty when it finds none.
std::vector<bool> minisat_model(const cnf_encoder& encoding) {
  Minisat::Solver solver;
  if (!encoding.load_into(solver) || !solver.simplify() || !solver.solve()) return {};
  std::vector<bool> model{false};
  for (int v = 0; v < solver.nVars(); ++v) model.push_back(solver.modelValue(v) == Minisat::lbool(true));
  return model;
}

// Where propagation settles a question, it gives the very model of a fresh solver, so the search
// goes the same way with it as without it.
TEST_F(Assignments, PropagationGivesTheModelOfAFreshSolver) {
  random_formulas random(11);
  cnf_encoder encoding;
  propagation_model propagation;
  std::map<propagation_model::outcome, int> outcomes;
  for (int i = 0; i < 6000; ++i) {
    // Conjunctions of a few formulas, with Nexts among the leaves, give many variables that the
    // units leave free.
    std::string text = random.formula(3 + i % 12, i % 3);
    for (int more = i % 4; more > 0; --more) text = "(" + text + ") & (" + random.formula(4, 1) + ")";
    kelvo_formula* formula = f(text);
    if (!formula->is_junction() && formula->oper() != kelvo_formula::Not) continue;
    encoding.toDIMACS(formula->unique());
    const std::vector<bool> expected = minisat_model(encoding);
    const propagation_model::outcome outcome = propagation.solve(encoding);
    ++outcomes[outcome];
    if (outcome == propagation_model::needs_solver) continue;
    ASSERT_EQ(outcome == propagation_model::satisfied, !expected.empty()) << text;
    for (size_t v = 1; v < expected.size(); ++v) {
      ASSERT_EQ(propagation.value(static_cast<int>(v)), expected[v]) << text << " variable " << v;
    }
  }
  // Every way out is taken many times.
  EXPECT_GT(outcomes[propagation_model::satisfied], 1000);
  EXPECT_GT(outcomes[propagation_model::unsatisfiable], 100);
  EXPECT_GT(outcomes[propagation_model::needs_solver], 20);
}

TEST_F(Assignments, ResultFileOfASolver) {
  const kelvo_formula::int_prt_map leaves{{1, f("p")}, {2, f("q")}, {3, f("X r")}};
  const auto read = [&](const char* text) {
    test_support::write_file("result", text);
    return kelvo_formula::get_prop("result", leaves);
  };
  EXPECT_EQ(read("SAT\n1  -2 3 4 0\n"), set({"p", "!q"}));
  EXPECT_EQ(read("SAT\n01 -2 0\n"), set({"!q"}));
  EXPECT_EQ(read("UNSAT\n1 0\n"), set({}));
  EXPECT_EQ(failure_of([&] { read("INDET\n"); }), "minisat computing error!");
  EXPECT_EQ(failure_of([] { kelvo_formula::get_prop("none", {}); }), "Unable to open file none");
}

}  // namespace
}  // namespace kelvo::testing
