/*
 * Checks the formula table: equal structures share one node, and the queries and walks over those
 * nodes give what the formula texts lead one to expect. Formulas are compared by pointer, which
 * works because f returns the canonical node. Ids, atom codes and marker numbers are handed out in
 * order of creation, so the order in which a test first writes its formulas decides the expected
 * numbers.
 */
#include "tests/support/formula_test.h"

#include <climits>

#include "formula/messages.h"
#include "formula/walk.h"

namespace kelvo::testing {
namespace {

using enum kelvo_formula::opkind;
using enum kelvo_formula::poskind;
using Nodes = FormulaTest;

TEST_F(Nodes, HashesAndAtomCodesAreFixed) {
  EXPECT_EQ(kelvo_formula::TRUE()->hash(), 0x1399F1A9C19u);
  EXPECT_EQ(kelvo_formula::FALSE()->hash(), 0x1399F1A9C39u);
  f("N <-> Literal");
  EXPECT_EQ(f("N")->oper(), 11);
  EXPECT_EQ(f("N")->hash(), 0x1399F1A9D79u);
  EXPECT_EQ(f("Literal")->oper(), 12);
  EXPECT_EQ(kelvo_formula(7u).unique(), f("var7"));
}

TEST_F(Nodes, EachStructureHasOneNodeAndOperandsAreOlder) {
  // The counter holds the next free id, so a, b and a U b take first, first + 1 and first + 2. The
  // lookups in between create nothing and leave it at first + 3.
  const int first = kelvo_formula::_max_id;
  kelvo_formula* until = f("a U b");
  EXPECT_EQ(f("a")->id(), first);
  EXPECT_EQ(f("b")->id(), first + 1);
  EXPECT_EQ(until->id(), first + 2);
  EXPECT_EQ(kelvo_formula(Until, f("a"), f("b")).unique(), until);
  EXPECT_EQ(kelvo_formula::_max_id, first + 3);

  // Far enough for the table to grow several times.
  std::vector<kelvo_formula*> nexts{until};
  for (int i = 0; i < 10000; ++i) nexts.push_back(make_next(nexts.back()));
  // This round only finds the nodes of the round before. nexts[0] is the Until, so entry i leads
  // to id first + 3 + i, however often the table has grown.
  for (int i = 0; i < 10000; ++i) ASSERT_EQ(make_next(nexts[i])->id(), first + 3 + i);
}

TEST_F(Nodes, MarkersAreNumberedInOrderAndGoWithTheTable) {
  kelvo_formula* marker = f("a U b")->mark_until();
  EXPECT_EQ(marker->to_string(), "FOR_UNTIL_0");
  // get_var marks an Until that has no marker yet, so F a takes number 1 without a call of
  // mark_until.
  EXPECT_EQ(f("F a")->get_var()->to_string(), "FOR_UNTIL_1");
  EXPECT_EQ(f("a U b")->get_var(), marker);
  EXPECT_EQ(marker->get_until(), f("a U b"));
  EXPECT_TRUE(marker->is_until_marked());
  EXPECT_FALSE(make_not(marker)->is_until_marked());

  EXPECT_EQ(failure_of([] { f("a")->mark_until(); }),
            "kelvo_formula::mark_until: the formula is not Until!");
  EXPECT_EQ(failure_of([] { f("a")->get_var(); }),
            "kelvo_formula::get_var: the formula is not Until!");
  EXPECT_EQ(failure_of([] { f("a")->get_until(); }),
            "kelvo_formula::get_until: Cannot find the until formula for the variable a!");

  kelvo_formula::destroy();
  EXPECT_TRUE(kelvo_formula::_var_until_map.empty());
  EXPECT_EQ(f("F c")->get_var()->to_string(), "FOR_UNTIL_0");
}

TEST_F(Nodes, StructuralQueries) {
  EXPECT_FALSE(f("F G F a")->is_until());
  EXPECT_TRUE(f("F X (a U b)")->is_until());
  EXPECT_TRUE(f("a U X b")->is_next());
  EXPECT_FALSE(f("a | X G b")->release_free());
  EXPECT_TRUE(f("G a & (G b | G c)")->is_global());
  EXPECT_FALSE(f("G a & (b R c)")->is_global());
  EXPECT_TRUE(f("F a & X (b U c)")->is_cosafety());
  EXPECT_FALSE(f("F G a")->is_cosafety());
  EXPECT_TRUE(f("a & (b | X c)")->find(f("X c")));
  // The search goes through & and | but not below X: X c is found as a whole, its operand c is
  // not.
  EXPECT_FALSE(f("a & (b | X c)")->find(f("c")));
  EXPECT_EQ(f("a U (b & !c)")->get_length(), 6);

  EXPECT_TRUE(f("(a | b) | c")->contain(All, Or, f("b")));
  EXPECT_TRUE(f("a")->contain(All, Or, f("a")));
  EXPECT_FALSE(f("a U b")->contain(Left, Until, f("b")));
  EXPECT_TRUE(f("c | (a U b)")->contain(All, Or, Right, Until, f("b")));
}

TEST_F(Nodes, AWalkHasItsMarksToItself) {
  kelvo_formula* formula = f("a & X b");
  const auto nested = [&] {
    walk(formula, [](kelvo_formula* x) {
      walk(x, [](kelvo_formula*) { return false; });
      return true;
    });
  };
  EXPECT_DEATH(nested(), "another walk");

  // A walk that ends with a failure lets the next one start.
  EXPECT_THROW(walk(formula, [](kelvo_formula*) -> bool { throw run_error("stop"); }), run_error);
  int visits = 0;
  // The four visits are the conjunction, a, X b and b, so no mark of the aborted walk hides a
  // node.
  walk(formula, [&](kelvo_formula*) { return ++visits > 0; });
  EXPECT_EQ(visits, 4);
}

TEST_F(Nodes, LengthOfAnExponentialTreeStopsAtTheLimit) {
  kelvo_formula* doubled = f("a");
  // Each round doubles the tree but adds one shared node. After 40 rounds the tree counts 2^41 - 1
  // nodes, far above INT_MAX, so the sum has to saturate instead of wrapping.
  for (int i = 0; i < 40; ++i) doubled = make_and(doubled, doubled);
  EXPECT_EQ(doubled->get_length(), INT_MAX);
  EXPECT_EQ(doubled->to_set(), set({"a"}));
}

TEST_F(Nodes, TableAsSmvModel) {
  f("a U b");
  EXPECT_EQ(kelvo_formula::cosafety2smv(),
            "MODULE main\nVAR\n  v1 : boolean;\n  a : boolean;\n  b : boolean;\nINIT\n  TRUE;\n"
            "TRANS\n  next(v1) = next(b) | (next(a) & v1);\n"
            "\n\n---------------comments\nv1 : (a U b)\n");
  // The model covers the whole table: v1 stays with the Until of the first call, v2 is its X, v3
  // the conjunction and v4 the disjunction, because & binds tighter than |.
  f("X (a U b) & !a | G a");
  const std::string model = kelvo_formula::cosafety2smv();
  EXPECT_THAT(model, ::testing::HasSubstr("  (false R a) : boolean;\n"));
  EXPECT_THAT(model, ::testing::HasSubstr("  next (v2) = v1;\n  v3=  v2 & (! a);\n"
                                          "  v4=  v3 | (false R a);\n"));
}

using Helpers = FormulaTest;

TEST_F(Helpers, TextAndFiles) {
  EXPECT_THAT(split_str("a  b "), ::testing::ElementsAre("a", "", "b"));
  EXPECT_EQ(convert_to_string(UINT64_MAX), "18446744073709551615");
  EXPECT_EQ(output_of([] { print_msg("hi"); }).out, "\033[34mMESSAGE\033[0m: hi\n");
  EXPECT_TRUE(file_write("note", "text"));
  EXPECT_EQ(test_support::read_file("note"), "text");
  EXPECT_FALSE(file_write("missing/note", "text"));
  // On Linux /dev/full can be opened but refuses the data, so false comes out only if the write
  // itself is checked.
  EXPECT_FALSE(file_write("/dev/full", "text"));
}

}  // namespace
}  // namespace kelvo::testing
