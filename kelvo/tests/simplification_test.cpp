/*
 * Checks that simplification yields the expected canonical node, keeps the meaning of a formula
 * and is stable when repeated. It also covers the helpers that flatten, sort and merge chains of &
 * and |, and the search for conflicting conjuncts, which must agree between small and large sets.
 * Tables give single rules, and random formulas are compared with a reference checker or with a
 * second way of computing the same answer.
 */
#include "formula/conflicts.h"
#include "tests/support/formula_test.h"
#include "tests/support/random_formulas.h"
#include "tests/support/reference_checker.h"

namespace kelvo::testing {
namespace {

using Simplification = FormulaTest;

TEST_F(Simplification, Rules) {
  // A conflict is found where both sides speak of the same step: in (G a | (a & b)) & (c R !a)
  // either disjunct needs a now, and the Release needs !a now. G !a & F a is contradictory too but
  // stays, since simplify applies local rules and does not decide satisfiability.
  const text_case cases[] = {
      {"!a | (b | a)", "true"},
      {"a & (b & !a)", "false"},
      {"a | false", "a"},
      {"false | false", "false"},
      {"true & true", "true"},
      {"(a | b) | (b | a)", "a | b"},
      {"((a & b) & true) & c", "a & (b & c)"},
      {"b | (a U b)", "a U b"},
      {"(a R b) | b", "b"},
      {"(a R b) | (c U (a R b))", "c U (a R b)"},
      {"(a U (b | c)) | !b", "true"},
      {"X true", "true"},
      {"X false", "false"},
      {"X a & X !a", "false"},
      {"a & X !a", "a & X !a"},
      {"G !a & ((a & b) U (a & c))", "false"},
      {"G !a & F a", "G !a & F a"},
      {"(G a | (a & b)) & (c R !a)", "false"},
      {"false U b", "b"},
      {"a U true", "true"},
      {"a U (a | b)", "a | b"},
      {"F F a", "F a"},
      {"a U (b U a)", "b U a"},
      {"a U (b R a)", "b R a"},
      {"(a R b) U b", "b"},
      {"(b U c) U b", "c U b"},
      {"(a U b) U b", "a U b"},
      {"X b U b", "b | X b"},
      {"X a U X b", "X (a U b)"},
      {"true R b", "b"},
      {"a R (a & b)", "a & b"},
      {"(a | b) R b", "b"},
      {"G G a", "G a"},
      {"(c | (a U b)) R b", "b"},
      {"(b R c) R b", "c R b"},
      {"X a R X b", "X (a R b)"},
      {"!b R b", "G b"},
      {"b R !b", "G !b"},
  };
  for (const text_case& c : cases) {
    start_over();
    kelvo_formula* simplified = f(c.input)->simplify();
    EXPECT_EQ(simplified, f(c.expected)) << c.input;
    // The result must be a fixed point: simplifying it again returns the same node.
    EXPECT_EQ(simplified->simplify(), simplified);
  }
}

TEST_F(Simplification, ChainsAreSplitAndMergedInOrder) {
  std::vector<kelvo_formula*> elements;
  f("a | b | c")->split(kelvo_formula::Or, elements, false);
  EXPECT_THAT(elements, ::testing::ElementsAre(f("a"), f("c"), f("b")));
  EXPECT_EQ(kelvo_formula::merge_and(f("a & c"), f("b & c")), f("a & (b & c)"));
  // A null operand counts as true, so two of them give true, and a single one still leaves the
  // other chain to be flattened.
  EXPECT_EQ(kelvo_formula::merge_and(nullptr, nullptr), f("true"));
  EXPECT_EQ(kelvo_formula::merge_and(f("(a & b) & c"), nullptr), f("a & (b & c)"));
  EXPECT_EQ(kelvo_formula::merge_and(f("(c & a) & a"), f("b & a")), f("a & (b & c)"));
  EXPECT_EQ(kelvo_formula::simplify_and_weak(f("c & a"), f("b & true")), f("a & (b & c)"));
  EXPECT_EQ(kelvo_formula::simplify_and_weak(f("c & a"), f("b & !c")), f("false"));
}

TEST_F(Simplification, ConflictsWithinATaggedConjunctionCount) {
  // Tagging marks every copy simplified, but its conjuncts were never tested against each other.
  for (const char* text : {"a & !a", "X a & (c & X !a)", "c & ((a & c) & !a)"}) {
    kelvo_formula* tagged = f(text)->classify();
    // b clashes with neither a nor c, so a conflict reported here can only come from within the
    // tagged conjunction.
    EXPECT_TRUE(kelvo_formula::is_conflict(f("b"), tagged)) << text;
    EXPECT_TRUE(kelvo_formula::is_conflict(tagged, f("b"))) << text;
  }
  EXPECT_FALSE(kelvo_formula::is_conflict(f("b"), f("a & !c")->classify()));
}

TEST_F(Simplification, KeepsTheMeaning) {
  random_formulas random(1);
  for (int i = 0; i < 2000; ++i) {
    const std::string text = random.formula(2 + i % 8, 3);
    const std::string simplified = f(text)->simplify()->to_string();
    // The two texts mean the same if no trace tells them apart, that is, if the negated
    // equivalence has no model.
    ASSERT_FALSE(reference_sat("!(" + text + " <-> " + simplified + ")")) << text;
  }
}

TEST_F(Simplification, IndexOfManyConjunctsFindsTheConflictsOfThePairs) {
  kf_prt_set padding;
  // The unsigned index yields the atoms var0 to var19, which do not conflict with each other, so
  // they enlarge the set without changing the answer.
  for (unsigned i = 0; i < 20; ++i) padding.insert(kelvo_formula(i).unique());
  random_formulas random(2);
  for (int i = 0; i < 3000; ++i) {
    // The arguments i % 6 and i % 5 run through all 30 combinations. If both formulas simplify to
    // the same node, the pair shrinks to one element.
    kf_prt_set pair{f(random.formula(i % 6, 3))->simplify()};
    pair.insert(f(random.formula(i % 5, 3))->simplify());
    if (pair.contains(f("false"))) continue;
    kf_prt_set many = padding;
    many.insert(pair);
    ASSERT_EQ(has_conflict(many), has_conflict(pair)) << ::testing::PrintToString(pair);
  }
}

}  // namespace
}  // namespace kelvo::testing
