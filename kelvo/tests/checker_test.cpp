/*
 * Holds the verdicts of nondeter_checker against a table and, on random formulas, against
 * reference_sat, then pins down single steps of the search. The verdict tests go through search(),
 * so that the search itself has to decide; the later ones read the checker's members or call its
 * static helpers. Formulas are compared as pointers, so the tests rely on equal formulas being one
 * shared object.
 */
#include "checking/nondeter_checker.h"
#include "tests/support/formula_test.h"
#include "tests/support/known_verdicts.h"
#include "tests/support/random_formulas.h"
#include "tests/support/reference_checker.h"

namespace kelvo::testing {
namespace {

using Checker = FormulaTest;

// The pre-check would settle most small formulas before the search sees them.
bool search(const std::string& text) { return nondeter_checker(f(text)->simplify()).search(); }

TEST_F(Checker, KnownVerdicts) {
  for (const auto& [text, satisfiable] : known_verdicts) {
    start_over();
    // The reference is held to the table too, since the random tests take its word as the truth.
    EXPECT_EQ(reference_sat(text), satisfiable) << text;
    EXPECT_EQ(nondeter_checker(f(text)->simplify()).check(), satisfiable) << text;
    EXPECT_EQ(search(text), satisfiable) << text;
  }
}

class RandomFormulas : public FormulaTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(RandomFormulas, TheSearchAgreesWithTheReference) {
  random_formulas random(GetParam());
  for (int i = 0; i < 1500; ++i) {
    // Every third formula has a size argument from 5 to 24 (i = 3 gives 8, i = 21 gives 6).
    const std::string text = i % 3 == 0 ? random.formula(5 + i % 20, 8) : random.requirements(7);
    start_over();
    ASSERT_EQ(search(text), reference_sat(text)) << text;
  }
}

// The range excludes its end: seeds 10 to 13, 1500 formulas each.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomFormulas, ::testing::Range(10u, 14u));

TEST_F(Checker, NextsMoveInward) {
  EXPECT_EQ(nondeter_checker::seperate_next(f("G X (a & X X (b | F X (c | !d)))")),
            f("G (X a & (X X X b | X X X F (X c | X !d)))"));
}

TEST_F(Checker, ThePathEndsAsAnAcceptingLasso) {
  nondeter_checker checker(f("G F a & G F !a")->simplify());
  ASSERT_TRUE(checker.check());
  // The last edge closes the loop; an open path would have one edge fewer than states.
  ASSERT_EQ(checker._visited_edges.size(), checker._visited.size());
  kf_prt_set literals;
  for (const kf_prt_set& label : checker._visited_edges) literals.insert(label);
  EXPECT_TRUE(literals.includes(set({"a", "!a"})));
}

TEST_F(Checker, AFailedSearchLeavesOnlyTheRoot) {
  // The contradiction lies some steps away: a at 0 forces b at 1, c at 2 and !a at 3, which asks
  // for b & !b. The search has to take back whatever path it built.
  nondeter_checker checker(f("a & G (a -> X b) & G (b -> X c) & G (c -> X !a) & G (!a -> b & !b)"));
  EXPECT_FALSE(checker.search());
  EXPECT_EQ(checker._visited.size(), 1u);
  EXPECT_TRUE(checker._visited_edges.empty());
}

TEST_F(Checker, ASuccessorFalseBarsItself) {
  // Each transition leads to false, at once or a step later. Search states find that out: they
  // have no transitions and bar themselves through the avoid constraint.
  EXPECT_FALSE(nondeter_checker(f("(a & X false) | (b & X (c & X false))")).search());
}

TEST_F(Checker, TheWantedTransitionLeadsToAnEarlierState) {
  const kf_prt_set nexts = nondeter_checker::get_nexts(f("G F a & (b U c)")->flatted());
  EXPECT_EQ(nexts, set({"X F a", "X (b U c)"}));
  // F a is pending in the wanted state, so X F a is required; b U c is not, so its next is
  // negated. The G part adds nothing.
  EXPECT_EQ(nondeter_checker::get_next_formula(f("G F a & F a & !d"), nexts),
            make_and(f("X F a & X !d"), make_not(f("X (b U c)"))));
  // X F e is not among the nexts, so there is no formula to ask for.
  EXPECT_EQ(nondeter_checker::get_next_formula(f("F e"), nexts), nullptr);
}

TEST_F(Checker, OnlyTheFirstTenFinishedBatchesSteer) {
  nondeter_checker checker(f("a"));
  checker._visited = {f("a")};
  checker.set_next_wanted(f("a"));
  EXPECT_EQ(checker.compute_next_wanted_count_, 0);
  nondeter_prog_state::_no_until_fulfilled = false;
  for (int count = 1; count <= 11; ++count) {
    // The field is static and would still hold X a from the call before, hiding that the 11th call
    // sets nothing.
    nondeter_prog_state::_next_wanted = nullptr;
    checker.set_next_wanted(f("a"));
    EXPECT_EQ(nondeter_prog_state::_next_wanted, count <= 10 ? f("X a") : nullptr);
  }
}

}  // namespace
}  // namespace kelvo::testing
