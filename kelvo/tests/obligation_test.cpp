/*
 * Checks how a formula is flattened into obligations, which are literals with a position and a
 * frequency, and how these help to decide satisfiability. The obligations form a tree of olg_item
 * nodes below _root; proj cuts out the part that bears on one position or atom, and a
 * contradiction in that part refutes the whole formula. decide may also give no verdict, so the
 * comparison with the reference checker covers just the verdicts it does give.
 */
#include <climits>

#include "formula/obligation/olg_formula.h"
#include "tests/support/formula_test.h"
#include "tests/support/random_formulas.h"
#include "tests/support/reference_checker.h"

namespace kelvo::testing {
namespace {

using Obligations = FormulaTest;
using test_support::read_file;
using ::testing::ElementsAre;

int code(const char* atom) { return f(atom)->oper(); }

TEST_F(Obligations, PositionsAndFrequencies) {
  // Each X adds one to the position, F makes it unknown (⊥), G gives the frequency ≥ and G F gives
  // inf. Conjuncts keep their own positions, as in X (a & X b) with a at 1 and b at 2, while the
  // disjuncts of X (a | X b) lose theirs.
  const text_case cases[] = {
      {"X X a", "< a, 2, − >"},
      {"F a", "< a, ⊥, − >"},
      {"G X !a", "!< a, 1, ≥ >"},
      {"G F a", "< a, ⊥, inf >"},
      {"F G a", "< a, ⊥, ≥ >"},
      {"c R b", "< b, 0, − >"},
      {"X (a | X b)", "(< a, ⊥, − > | < b, ⊥, − >)"},
      {"X (a & X b)", "(< a, 1, − > & < b, 2, − >)"},
      {"X X (F (a | b) | c)", "((< a, ⊥, − > | < b, ⊥, − >) | < c, ⊥, − >)"},
      {"G a & (b & G c)", "(< b, 0, − > & (< c, 0, ≥ > & < a, 0, ≥ >))"},
      {"(a & false) | (true & b)", "< b, 0, − >"},
      {"F true & (a & G true)", "< a, 0, − >"},
      {"a & (X false & b)", "False"},
  };
  for (const text_case& c : cases) EXPECT_EQ(olg_formula(f(c.input)).to_olg_string(), c.expected);
}

TEST_F(Obligations, ConjunctsAreSortedIntoKinds) {
  const std::pair<const char*, std::vector<olg_item*> olg_formula::*> cases[] = {
      {"G (a | X b)", &olg_formula::_mixed_pos_items},
      {"G (X a | X b)", &olg_formula::_same_pos_items},
      {"G (a | F b)", &olg_formula::_future_items},
      {"G (F a | (b U c))", &olg_formula::_until_items},
      {"G ((a U c) | G b)", &olg_formula::_release_items},
      {"F a", &olg_formula::_rf_items},
      {"F G a", &olg_formula::_nrf_items},
  };
  for (const auto& [text, list] : cases) {
    const olg_formula obligations(f(text));
    for (const auto& other : cases) {
      // Each formula must put one item into its own list and none into the other six, so an item
      // filed twice fails as well.
      EXPECT_EQ((obligations.*other.second).size(), other.second == list ? 1u : 0u) << text;
    }
  }
}

TEST_F(Obligations, PartialTexts) {
  olg_formula all(f("G (a | !b) & (X c & (X G d & F !e))"));
  EXPECT_EQ(all.to_string(), "(!e & (d & (c & (a | !b))))");
  // The argument is a position. At 0 only the global disjunction holds; at 1 both c and d join it;
  // at INT_MAX c is gone again, since it holds at position 1 alone, while d holds from there on.
  EXPECT_EQ(all._root->get_olg_more_string(0), "(a) | (! b)");
  EXPECT_EQ(all._root->get_olg_more_string(1), "(d) & ((c) & ((a) | (! b)))");
  EXPECT_EQ(all._root->get_olg_more_string(INT_MAX), "(d) & ((a) | (! b))");
  EXPECT_EQ(all._root->get_id_string(-code("e")), "(! e) & ((a) | (! b))");
  EXPECT_FALSE(all._root->is_more());
  EXPECT_TRUE(all._global_items.front()->is_more());
  all.col_info(all._root);
  EXPECT_THAT(all._pos_list, ElementsAre(1, 1));
  EXPECT_THAT(all._lit_list, ElementsAre(-code("e"), code("a"), -code("b")));
}

TEST_F(Obligations, TheLastProblemStaysInTheDimacsFile) {
  // Atoms are numbered by first occurrence in the problem, and the connectives come after them. In
  // X (a & (!b | c)) the atoms are 1 to 3, the conjunction is 4 and the disjunction 5: 4 is
  // asserted, implies 1 and 5, and 5 implies -2 or 3. Solving true leaves the file as it was, so
  // the last row repeats the one above and depends on the order.
  const text_case cases[] = {
      {"a", "p cnf 1 1\n1 0\n"},
      {"!a", "p cnf 1 1\n-1 0\n"},
      {"a | b", "p cnf 3 2\n3 0\n-3 1 2 0\n"},
      {"X (a & !a)", "p cnf 2 3\n2 0\n-2 1 0\n-2 -1 0\n"},
      {"X (a & (!b | c))", "p cnf 5 4\n4 0\n-4 1 0\n-4 5 0\n-5 -2 3 0\n"},
      {"X ((c | a) & c)", "p cnf 4 4\n3 0\n-3 4 0\n-3 1 0\n-4 1 2 0\n"},
      {"true", "p cnf 4 4\n3 0\n-3 4 0\n-3 1 0\n-4 1 2 0\n"},
  };
  for (const text_case& c : cases) {
    olg_formula(f(c.input)).sat();
    EXPECT_EQ(read_file("cnf.dimacs"), c.expected) << c.input;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

TEST_F(Obligations, ALinkNamedLikeTheDimacsFileIsNotFollowed) {
  test_support::write_file("precious", "keep");
  std::filesystem::create_symlink("precious", "cnf.dimacs");
  olg_formula obligations(f("G a & F !b"));
  EXPECT_TRUE(obligations.sat());
  EXPECT_EQ(obligations._model, (olg_item::model{{code("a"), true}, {code("b"), false}}));
  // The link itself has to be replaced by a regular file; writing through it would overwrite its
  // target.
  EXPECT_EQ(read_file("precious"), "keep");
  EXPECT_FALSE(std::filesystem::is_symlink("cnf.dimacs"));
}

TEST_F(Obligations, Projections) {
  const olg_formula all(f("X X a & (X X X b & (X G c & (G d & (F d & (F e & G F e)))))"));
  olg_item* root = all._root;
  EXPECT_EQ(root->proj(olg_item::all_onwards, 0)->to_string(), "(c & d)");
  // Position 3 takes b, which sits there, and c and d, which hold from 1 and from 0 on. It leaves
  // out a, which is fixed at 2.
  EXPECT_EQ(root->proj(olg_item::at_position, 3)->to_string(), "(c & (b & d))");
  EXPECT_EQ(root->proj(olg_item::recurring_atom, code("e"))->to_string(), "(c & (e & d))");
  EXPECT_THAT(root->get_pos(olg_item::positions), ElementsAre(0, 1, 2, 3));
  EXPECT_THAT(root->get_pos(olg_item::unplaced_atoms), ElementsAre(code("d"), code("e")));

  olg_item* unplaced = root->proj(olg_item::unplaced_atom, code("e"));
  EXPECT_EQ(unplaced->get_max_loc(olg_item::count_unplaced, code("e")), 2);
  int counter = 0;
  // Index 1 picks the second of the two unplaced e, the one from G F e, with counter as the
  // running index, which starts at 0. Of the lasting obligations d remains, as it holds from 0 on,
  // but c does not.
  EXPECT_EQ(unplaced->proj_loc(1, code("e"), counter)->to_olg_string(),
            "(< e, ⊥, inf > & < d, 0, ≥ >)");
}

TEST_F(Obligations, SolvingAProjectionLeavesItsSourceAlone) {
  const olg_formula all(f("G a & G (b | !c)"));
  olg_item* projection = all._root->proj(olg_item::all_onwards, 0);
  EXPECT_EQ(projection->to_string(), all._root->to_string());
  EXPECT_TRUE(projection->SATCall());
  EXPECT_EQ(projection->_model.size(), 3u);
  EXPECT_TRUE(all._root->_model.empty());
  EXPECT_EQ(all._root->_id, 0);
}

TEST_F(Obligations, EachKindOfProjectionRefutes) {
  for (const char* text : {"F G a & X G !a", "X a & G !a", "F a & G !a", "G F a & G !a"}) {
    EXPECT_EQ(olg_formula::decide(f(text)), false) << text;
  }
  // The first two can be satisfied and so can the third, yet the answer is no verdict rather than
  // true.
  for (const char* text : {"F a & X G !a", "G F a & G F !a", "a & X !a"}) {
    EXPECT_EQ(olg_formula::decide(f(text)), std::nullopt) << text;
  }
}

TEST_F(Obligations, AVerdictIsNeverWrong) {
  random_formulas random(4);
  for (int i = 0; i < 1500; ++i) {
    const std::string text = i % 2 == 0 ? random.requirements(5) : random.formula(14, 7);
    if (const auto verdict = olg_formula::decide(f(text))) {
      ASSERT_EQ(*verdict, reference_sat(text)) << text;
    }
  }
}

TEST_F(Obligations, RulingOutRecurringLiteralsRefutesMore) {
  // With a always true, b holds from step 1 on and forces !a from step 2 on. unsat misses this
  // chain, so its false means only that no contradiction was found.
  const char* chained = "G a & (G (!a | X b) & G (!b | X !a))";
  EXPECT_FALSE(olg_formula(f(chained)).unsat());
  EXPECT_TRUE(olg_formula(f(chained))._root->unsat2());
  EXPECT_FALSE(olg_formula(f("G a & G (!a | X b)"))._root->unsat2());
}

TEST_F(Obligations, LoopsOfForcedSteps) {
  using parts = std::pair<kelvo_formula*, kelvo_formula*>;
  EXPECT_EQ(olg_formula::split_GX(f("a | (X X b | (c | X X d))")), parts(f("a | c"), f("b | d")));
  EXPECT_EQ(olg_formula::split_GX(f("a | b")), parts(f("a | b"), nullptr));
  // A body is rejected with two nulls if it has no present part, puts X below a conjunction, or
  // mixes different numbers of X.
  for (const char* body : {"X a", "a | (b & X c)", "a | (X b | X X c)"}) {
    EXPECT_EQ(olg_formula::split_GX(f(body)), parts()) << body;
  }

  // Starting from a, the rules force b & c, then a & c, then b & c again, which closes the loop. c
  // is in every element and so holds forever; the rule for d is not set off. GX_imply has nothing
  // to return until GX_loop has filled _gx_loop.
  olg_formula cycle(f("a & (G (!a | X (b & c)) & (G (!b | X (a & c)) & G (!d | X d)))"));
  EXPECT_EQ(cycle.GX_imply(), nullptr);
  cycle.GX_loop();
  EXPECT_THAT(cycle._gx_loop, ElementsAre(f("b & c"), f("a & c"), f("b & c")));
  EXPECT_EQ(cycle.G_be_implied()->to_olg_string(), "< c, 0, ≥ >");
  EXPECT_EQ(cycle.GX_imply()->to_string(), "((((b & c) & (a & c)) & (b & c)) & c)");

  olg_formula contradiction(f("G (!a | X b) & X false"));
  contradiction.GX_loop();
  EXPECT_THAT(contradiction._gx_loop, ::testing::IsEmpty());
}

}  // namespace
}  // namespace kelvo::testing
