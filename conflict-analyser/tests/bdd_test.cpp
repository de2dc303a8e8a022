/*
 * Checks the reduction of propositional formulas through decision diagrams, first on fixed
 * examples, then on random formulas judged by their truth tables, and last on a conjunction of
 * 20,000 literals. Expected texts go through `parse`, so formulas are compared, not spellings. The
 * random test asks for two things at once: a reduced formula keeps the truth table of its input,
 * and equal tables lead to the identical formula.
 */
#include "conflict/bdd.h"

#include "conflict/utils.h"
#include "helpers.h"

namespace {

TEST(Reduction, Shapes) {
  for (const auto& [text, reduced] :
       TextPairs{{"a && !a", "False"},
                 {"a || !a", "True"},
                 {"!!a && True || False", "a"},
                 {"!a", "!a"},
                 {"c && (b && a)", "a && (b && c)"},
                 {"!c && (a && !b)", "a && (!b && !c)"},
                 {"c || (!a || b)", "!a || (b || c)"},
                 {"a1 && a && a1", "a && a1"},
                 {"!b || a", "a || !b"},
                 {"!(a && b)", "!a || !b"},
                 {"!(a || b)", "!a && !b"},
                 {"a -> b", "!a || b"},
                 {"a == b", "(!a && !b) || (a && b)"},
                 {"(a && b) || (!a && c)", "(!a && c) || (a && b)"},
                 {"(a || b) && (!a || b)", "b"},
                 {"(a && b) || (a && c)", "a && (b || c)"},
                 {"b && (a || c)", "(!a && (b && c)) || (a && b)"},
                 {"(a || c) && (b || c)", "(!a && c) || (a && (b || c))"}}) {
    EXPECT_EQ(BDD::reduce_formula(parse(text)), parse(reduced)) << text;
  }
  EXPECT_THAT(FAILURE_OF(BDD::reduce_formula(parse("a && X b"))), HasSubstr("BDD.toBDD"));
}

TEST(Reduction, NumbersTheLeftOperandFirst) {
  const auto [diagram, context] = BDD::toBDD(parse("b && a")).run(BDD::Context::mkContext());
  EXPECT_EQ(show(diagram), "ROBDD Zero a (ROBDDRef 0 b 1 2 3) 4 5");
}

TEST(Reduction, Clauses) {
  // The empty clause takes no part: read as True it would make the whole DNF True, read as False
  // it would make the CNF False. What is left is (a && b) || (a && !b) = a, and (a || b) && (a ||
  // !b) && c = a && c.
  const BDD::Clauses clauses = {list_of("a; b"), list_of(""), list_of("a; !b")};
  EXPECT_EQ(BDD::reduce_DNF_formula(clauses), parse("a"));
  EXPECT_EQ(BDD::reduce_CNF_formula(clauses.unite({list_of("c")})), parse("a && c"));
}

// Six propositions have 2^6 = 64 assignments, one bit each, so a seventh would not fit. For the
// formula `a` the odd bits are set.
uint64_t truth_table(Formula formula) {
  uint64_t table = 0;
  for (unsigned row = 0; row < 64; ++row) table |= uint64_t{evaluate(formula, row)} << row;
  return table;
}

TEST(Reduction, IsEquivalentAndCanonical) {
  std::map<uint64_t, Formula> canonical = {{0, LTL::FalseConst}, {UINT64_MAX, LTL::TrueConst}};
  for (int propositions = 1; propositions <= 6; ++propositions) {
    Generator random(propositions);
    for (int i = 0; i < 300; ++i) {
      const Formula formula = random.propositional(5), reduced = BDD::reduce_formula(formula);
      const uint64_t table = truth_table(formula);
      ASSERT_EQ(truth_table(reduced), table) << show(formula);
      // `emplace` keeps an entry that is already there and returns it, so a later formula with the
      // same table is held to the first reduced form, even one found with fewer propositions.
      ASSERT_EQ(reduced, canonical.emplace(table, reduced).first->second) << show(formula);
    }
  }
}

TEST(Reduction, SurvivesLongConjunctions) {
  std::vector<Formula> literals;
  // With six digits throughout, the names sort as text just as their numbers do, so the input is
  // already in reduced order.
  for (int i = 100'000; i < 120'000; ++i) literals.push_back(LTL::Prop("p" + std::to_string(i)));
  const Formula conjunction = Utils::make_and(literals);
  EXPECT_TRUE(BDD::reduce_formula(LTL::Not(LTL::Not(conjunction))) == conjunction);
}

}  // namespace
