// The disjunctive normal form, and the checker and the automata that are built on it.

#include "checking/buchi_automata.h"
#include "checking/sat_solver.h"
#include "tests/support/formula_test.h"
#include "tests/support/known_verdicts.h"
#include "tests/support/random_formulas.h"
#include "tests/support/reference_checker.h"

namespace kelvo::testing {
namespace {

using Clauses = FormulaTest;

TEST_F(Clauses, OneForEachWayToSatisfyTheFormula) {
  // The number in brackets counts the clauses, each written as what holds now -> what must hold
  // next. For a U b that is a now and the same formula again, or b now and nothing more. In the
  // last case a & !a is dropped from the four combinations, while b stays beside the narrower a &
  // b and b & !a: clauses that imply another are not removed.
  const text_case cases[] = {
      {"false", "false [0]"},
      {"a & !a", "(a & (! a)) [0]"},
      {"true", "true [1]\n{\n\t[ true -> true ]\n}"},
      {"!a | X b", "((! a) | (X b)) [2]\n{\n\t[ (! a) -> true ]\n\t[ true -> b ]\n}"},
      {"a U b", "(a U b) [2]\n{\n\t[ a -> (a U b) ]\n\t[ b -> true ]\n}"},
      {"a R b", "(a R b) [2]\n{\n\t[ (a & b) -> true ]\n\t[ b -> (a R b) ]\n}"},
      {"(a | b) & (!a | b)",
       "((a | b) & ((! a) | b)) [3]\n{\n\t[ (a & b) -> true ]\n\t[ (b & (! a)) -> true ]\n"
       "\t[ b -> true ]\n}"},
  };
  for (const text_case& c : cases) {
    start_over();
    EXPECT_EQ(dnf_formula(c.input).to_string(), c.expected + "\n-----");
  }
}

TEST_F(Clauses, AFormulaIsExpandedOnce) {
  // Looking up a formula does not expand it; nothing is stored until a dnf_formula is built.
  EXPECT_EQ(dnf_formula::get_dnf(f("a U b")), nullptr);
  const dnf_formula* canonical = dnf_formula("a U b").unique();
  EXPECT_EQ(dnf_formula(f("a U b")).unique(), canonical);
  // Addresses are compared, so an equal but separate expansion would fail here.
  EXPECT_EQ(&dnf_formula("a U b").get_next(), &canonical->get_next());
}

using ComponentChecker = FormulaTest;

void expect_verdict(const std::string& text, bool satisfiable) {
  EXPECT_EQ(sat_solver().sat(text), satisfiable) << text;
  EXPECT_EQ(sat_solver().sat(f(text)->classify()), satisfiable) << text;
}

bool sat_finite(const std::string& text) {
  return sat_solver().satLTLf(kelvo_formula(text, true).unique()->simplify());
}

TEST_F(ComponentChecker, KnownVerdicts) {
  for (const auto& [text, satisfiable] : known_verdicts) expect_verdict(text, satisfiable);
  EXPECT_FALSE(sat_solver().sat(""));
}

TEST_F(ComponentChecker, AgreesWithTheReference) {
  random_formulas random(5);
  // expect_verdict only records a mismatch and returns, so the loop itself has to stop after the
  // first formula that fails.
  for (int i = 0; i < 500 && !HasFailure(); ++i) {
    const std::string text = i % 3 == 0 ? random.formula(12, 6) : random.requirements(5);
    expect_verdict(text, reference_sat(text));
    EXPECT_EQ(sat_finite(text), reference_sat_finite(text)) << text;
  }
}

// No X holds at the last position, which rules out G X true. With a never true, nothing releases X
// b, so it too would have to hold at the end. G F a & G F !a would need both a and !a there. The
// last formula holds on a trace of one position, where X a and X !a are both false.
TEST_F(ComponentChecker, AFiniteTraceHasALastPosition) {
  EXPECT_FALSE(sat_finite("G X true"));
  EXPECT_FALSE(sat_finite("X a R X b & G !a"));
  EXPECT_FALSE(sat_finite("G F a & G F !a"));
  EXPECT_TRUE(sat_finite("!X a & !X !a"));
}

TEST_F(ComponentChecker, Evidence) {
  const text_case cases[] = {
      {"true", "true"},
      {"G a & F !b", "(a!b)"},
      {"a & X G !a", "a, (!a)"},
  };
  for (const text_case& c : cases) {
    sat_solver solver;
    EXPECT_TRUE(solver.sat(c.input));
    EXPECT_EQ(solver._evidence, c.expected);
  }
  sat_solver solver;
  // The first list is written in order, the second, the loop in parentheses, from back to front:
  // {c, d}, {e} becomes (e, cd).
  solver.generate_evidence(std::vector{set({"a"}), set({"b"})},
                           std::vector{set({"c", "d"}), set({"e"})});
  EXPECT_EQ(solver._evidence, "a, b, (e, cd)");
}

// An obligation leaves time out of a formula: X and G leave their operand, U its right side, while
// & and | stay. So the first formula asks for b & (c | b), which {b} meets, and a U b asks for b,
// which {a} does not.
TEST_F(ComponentChecker, Obligations) {
  EXPECT_TRUE(sat_solver::scc_sat(f("(a U b) & (c | X G b)"), set({"b"})));
  EXPECT_FALSE(sat_solver::scc_sat(f("a U b"), set({"a"})));
  EXPECT_FALSE(sat_solver::scc_sat(f("a & b"), set({"a"})));
  EXPECT_EQ(scc_str(f("(a | X b) & G (c U !d)")), "((a || b) && (! d))");
  kf_prt_set elements;
  sat_solver::split2set(kelvo_formula::And, f("(a & b) & (c | d)"), elements);
  // A null formula adds no element; the c | d of the call before stays whole because only And is
  // split.
  sat_solver::split2set(kelvo_formula::And, nullptr, elements);
  EXPECT_EQ(elements, set({"a", "b", "c | d"}));
}

using Automata = FormulaTest;

TEST_F(Automata, Texts) {
  const buchi_automata automaton("a U b");
  // Two states stand for a U b, the initial one and T1: they differ in their condition, as the
  // listing of to_string() below shows, and only the first is accepting.
  EXPECT_EQ(automaton.to_neverclaim(),
            "never { /* (a U b) */\n"
            "accept_init:\n  if\n  :: (a) -> goto T1\n  :: (b) -> goto accept_T2\n  fi;\n"
            "T1:\n  if\n  :: (a) -> goto T1\n  :: (b) -> goto accept_T2\n  fi;\n"
            "accept_T2:\n  if\n  :: (true) -> goto accept_T2\n  fi;\n}");
  EXPECT_EQ(
      automaton.to_lbtt(),
      "3 1s\n0 1 0 -1\n1 \"a\"\n2 \"b\"\n-1\n1 0 -1\n1 \"a\"\n2 \"b\"\n-1\n2 0 0 -1\n2 t\n-1\n");
  // The condition of a node is the conjunction of the Untils fulfilled since the last accepting
  // node; true when there are none yet.
  EXPECT_EQ(automaton.to_string(),
            "(a U b) < >\n{\n\ta -> (a U b) <true>\n\tb -> true < >\n}\n"
            "(a U b) <true>\n{\n\ta -> (a U b) <true>\n\tb -> true < >\n}\n"
            "true < >\n{\n\ttrue -> true < >\n}\n");
  EXPECT_EQ(buchi_automata("false").to_neverclaim(),
            "never { /* false */\naccept_init:\n  false;\n}");
  // Atoms are quoted, which keeps an atom named t apart from the constant, written as a bare t in
  // the listing above.
  EXPECT_EQ(buchi_automata("G (t & !f)").to_lbtt(), "1 1s\n0 1 0 -1\n0 & \"t\" ! \"f\"\n-1\n");
}

}  // namespace
}  // namespace kelvo::testing
