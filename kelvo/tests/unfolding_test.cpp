/*
 * Checks the steps that take a formula apart: its unfolding into now and next, the markers of its
 * untils, its progression over a letter, and its forms for finite traces. Most comparisons are
 * between pointers, so they also require that equal formulas are one shared object. Markers are
 * numbered as they are first asked for, which makes the order of calls matter in several tests.
 */
#include "tests/support/formula_test.h"

namespace kelvo::testing {
namespace {

using Unfolding = FormulaTest;

TEST_F(Unfolding, OneStep) {
  // An until gets a marker atom that tells its two ways apart: true means that b holds now, false
  // that a holds and the until is passed on. With false as an operand one way disappears. A
  // release needs no marker.
  const text_case cases[] = {
      {"a & b", "(b & a)"},
      {"a | X (b & c)", "(a | (X (b & c)))"},
      {"a | true", "true"},
      {"a & false", "false"},
      {"a U b", "((((! FOR_UNTIL_0) & a) & (X (a U b))) | (FOR_UNTIL_0 & b))"},
      {"F b", "(((! FOR_UNTIL_0) & (X (true U b))) | (FOR_UNTIL_0 & b))"},
      {"a U false", "(((! FOR_UNTIL_0) & a) & (X (a U false)))"},
      {"false U b", "(FOR_UNTIL_0 & b)"},
      {"a U true", "((((! FOR_UNTIL_0) & a) & (X (a U true))) | FOR_UNTIL_0)"},
      {"G a", "(a & (X (false R a)))"},
      {"a R b", "(b & (a | (X (a R b))))"},
  };
  for (const text_case& c : cases) {
    // Without this the later cases would go on counting and not get FOR_UNTIL_0 again.
    start_over();
    EXPECT_EQ(f(c.input)->flatted()->to_string(), c.expected);
  }
}

TEST_F(Unfolding, RightAndOuterUntilsAreMarkedFirst) {
  // This call hands out the numbers, and the lines below only read them. The right conjunct comes
  // first, and in it the outer until before the inner one.
  f("(a U b) & ((c U d) U e)")->flatted();
  EXPECT_EQ(f("(c U d) U e")->get_var()->to_string(), "FOR_UNTIL_0");
  EXPECT_EQ(f("c U d")->get_var()->to_string(), "FOR_UNTIL_1");
  EXPECT_EQ(f("a U b")->get_var()->to_string(), "FOR_UNTIL_2");
}

TEST_F(Unfolding, ALoopMustFulfilTheUntilsAtTheTop) {
  const kf_prt_set first{f("a U b")->get_var()};
  // This has to run before F c gets its marker on the line below, or there would be no failure.
  EXPECT_EQ(failure_of([&] { f("F c")->model_until(first); }),
            "kelvo_formula::model_until: the until formula is not found in _until_map!");
  f("F c")->get_var();
  // The untils under G and X are not at the top, so a U b is the only one that must be in the set.
  // In the last case F c is at the top too, and its marker is missing.
  EXPECT_TRUE(f("(a U b) & G F c & X F c")->model_until(first));
  EXPECT_TRUE(f("F c | a")->model_until({}));
  EXPECT_FALSE(f("(a U b) & F c")->model_until(first));
}

TEST_F(Unfolding, SetsOfConjunctsAndAtoms) {
  kelvo_formula* marker = f("F z")->get_var();
  EXPECT_EQ(f("(a & (b | c)) & (X d & a)")->to_set(), set({"a", "b | c", "X d"}));
  EXPECT_EQ(make_and(marker, f("F a & X !b"))->get_alphabet(), set({"a", "b"}));
  EXPECT_EQ(make_and(marker, f("a"))->get_until_flags(), kf_prt_set{marker});
  EXPECT_EQ(make_and(make_and(f("a"), marker), f("b"))->normal(), f("a & b"));

  kf_prt_set erased;
  EXPECT_EQ(f("X G a & b & X F c")->erase_next_global(erased), f("b & X F c"));
  EXPECT_EQ(erased, set({"X G a"}));
  // With a already false, only b can make a U b true, so b is added. The constant true is dropped.
  kf_prt_set literals = set({"!a", "true"});
  f("a U b")->complete(literals);
  EXPECT_EQ(literals, set({"!a", "b"}));
}

TEST_F(Unfolding, Progression) {
  EXPECT_EQ(f("a U b")->progf(set({"a"})), f("a U b"));
  // The letter fulfils the until, and what remains is its marker and not true, so the fulfilment
  // can still be seen afterwards.
  EXPECT_EQ(f("a U b")->progf(set({"a", "b"})), f("a U b")->get_var());
  EXPECT_EQ(f("a U b")->progf({}), f("false"));
  EXPECT_EQ(f("G (!a | X b)")->progf(set({"a"})), f("b & G (!a | X b)"));
  EXPECT_EQ(f("X a & X a")->progf({}), f("a"));
  EXPECT_EQ(failure_of([] { kelvo_formula().progf({}); }),
            "kelvo_formula::progf: Undefined types!");
}

using Transformations = FormulaTest;

TEST_F(Transformations, NormalFormOfANode) {
  EXPECT_EQ(make_not(f("(a U b) & !c"))->nnf(), f("(!a R !b) | c"));
  EXPECT_EQ(make_next(make_not(f("!a")))->nnf(), f("X a"));
  // Unlike the building from text, nnf_not() leaves the negation in front of the X.
  EXPECT_EQ(f("X a")->nnf_not(), make_not(f("X a")));
}

TEST_F(Transformations, FiniteTraces) {
  // Tail holds as long as the finite trace lasts. X and U must reach their goal while it holds, a
  // release is let off once it has ended, and the last conjunct makes it end once and for good.
  EXPECT_EQ(f("X a | (X b U c) & G d")->ltlf2ltl(),
            "((X (Tail & a)) | (((X b) U (Tail & c)) & (false R (! Tail | d))))"
            " & (Tail & (Tail U G ! Tail))");
  kelvo_formula* weak = kelvo_formula("G (a | !X b) & F (c | X d)", true).unique();
  EXPECT_EQ(weak->ofr(), f("(a | false) & (c | false)"));
  EXPECT_EQ(weak->ofg(), f("c"));
  EXPECT_EQ(weak->off(), f("a & (c | d)"));
  // At a last position the weak next from !X b holds by itself, so c alone is enough. X d cannot
  // hold there, so a & d is not.
  EXPECT_TRUE(weak->model(f("c")));
  EXPECT_FALSE(weak->model(f("a & d")));
  // This keeps what the present position must satisfy: a | b for the until and d for the G. The X
  // and the F ask nothing of it yet.
  EXPECT_EQ(f("(a U b) & X c & G d & F e")->cf(), f("(a | b) & d"));
}

TEST_F(Transformations, TagsNameTheEnclosingUntils) {
  kelvo_formula* until = f("a U (a & F b)");
  const kelvo_formula* tagged = until->classify();
  const kelvo_formula* inner = tagged->r_kf()->r_kf();
  EXPECT_EQ(tagged->to_string(), until->to_string());
  // Only the right side of an until counts as enclosed. The two a therefore carry different tags
  // and are separate nodes, although the text is unchanged.
  EXPECT_THAT(*tagged->l_kf()->tag(), ::testing::IsEmpty());
  EXPECT_THAT(*tagged->r_kf()->l_kf()->tag(), ::testing::ElementsAre(until));
  EXPECT_THAT(*inner->r_kf()->tag(), ::testing::ElementsAre(until, f("F b")));
  EXPECT_EQ(inner->l_kf(), kelvo_formula::TRUE());
  EXPECT_EQ(until->classify(), tagged);
}

}  // namespace
}  // namespace kelvo::testing
