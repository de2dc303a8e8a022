/*
 * Checks what the parser accepts, how it groups operators, which message a faulty text gives and
 * how deep the nesting may go. The cases on print_formula() look at the tree as parsed, while
 * those on f() also go through the building of the formula, which rewrites operators and moves
 * negations down to the atoms.
 */
#include "formula/parser.h"
#include "tests/support/formula_test.h"

namespace kelvo::testing {
namespace {

using Syntax = FormulaTest;

std::string unrecognized(const std::string& symbol) {
  return "Unrecognized symbol: \033[34m" + symbol + "\033[0m";
}

TEST_F(Syntax, LexemesAndPrecedence) {
  // Constants are known in three spellings and as a digit, so tRue is a name, as is trueX. From
  // tightest to loosest the order is the unary operators, U, R, &, |, -> and <->, and equal
  // operators group to the left.
  const text_case cases[] = {
      {"true & True & TRUE & 1", "(((true & true) & true) & true)"},
      {"false | False || FALSE | 0", "(((false | false) | false) | false)"},
      {"Xa && trueX & FALSE1 & _ & tRue", "((((Xa & trueX) & FALSE1) & _) & tRue)"},
      {"~!X W G[]F<>a", "(! (! (X (W ([] ([] (<> (<> a))))))))"},
      {"\ta\r\nV ((b)) ", "(a R b)"},
      {"a -> b -> c", "((a -> b) -> c)"},
      {"a <-> b -> c <-> d", "((a <-> (b -> c)) <-> d)"},
      {"a | b -> c", "((a | b) -> c)"},
      {"a | b & c | d", "((a | (b & c)) | d)"},
      {"a & b R c", "(a & (b R c))"},
      {"a U b R c U d R e", "(((a U b) R (c U d)) R e)"},
      {"a U b U c", "((a U b) U c)"},
      {"X a U ! b", "((X a) U (! b))"},
      {"!(a U b) & c", "((! (a U b)) & c)"},
  };
  for (const text_case& c : cases) {
    EXPECT_EQ(output_of([&] { print_formula(getAST(c.input).get()); }).out, c.expected);
  }
}

TEST_F(Syntax, TheFirstFaultIsReported) {
  for (const char* text : {"", " \n", "(a", "a)", "()", "a &", "& a", "1a", "01", "a b", "a ||| b",
                           "a ! b", "X", "a b #", "a W b"}) {
    EXPECT_EQ(failure_of([&] { f(text); }), "syntax error") << text;
  }
  // The length 6 is given because the text would otherwise end at its null byte. A character of
  // several bytes is reported by its first byte. The last two texts are refused by messages of
  // their own, not as syntax errors.
  const text_case cases[] = {
      {"2", unrecognized("2")},
      {"a - > b", unrecognized("-")},
      {"a <- b", unrecognized("<")},
      {"[ ] a", unrecognized("[")},
      {"a\f", unrecognized("\f")},
      {"a & \xC3\xA9", unrecognized("\xC3")},
      {{"a\0& !a", 6}, unrecognized({"\0", 1})},
      {"! W a", "the formula cannot be recognized by kelvo!"},
      {"a U myFOR_UNTIL_0", "the name myFOR_UNTIL_0 is reserved"},
  };
  for (const text_case& c : cases) EXPECT_EQ(failure_of([&] { f(c.input); }), c.expected);
}

TEST_F(Syntax, TheStackHoldsFewerThanTenThousandSymbols) {
  const auto outcome = [](size_t depth, char open, const std::string& close) {
    return failure_of([&] { getAST(std::string(depth, open) + "a" + close); });
  };
  // The a takes a place too, so 9997 negations make 9998 symbols. In parentheses the first closing
  // one is stacked on top of the a, so the limit comes one level earlier: 9996 + 2 is again 9998.
  EXPECT_EQ(outcome(9997, '!', ""), "no failure");
  EXPECT_EQ(outcome(9998, '!', ""), "memory exhausted");
  EXPECT_EQ(outcome(9996, '(', std::string(9996, ')')), "no failure");
  EXPECT_EQ(outcome(9997, '(', std::string(9997, ')')), "memory exhausted");
}

TEST_F(Syntax, NegationsMoveToTheAtoms) {
  // F and G become true U and false R, and a negation swaps U with R. Constants are negated but
  // not simplified away, as "(false | true)" shows.
  const text_case cases[] = {
      {"! ! a", "a"},
      {"! (a & b)", "((! a) | (! b))"},
      {"! X a", "(X (! a))"},
      {"G a", "(false R a)"},
      {"! G a", "(true U (! a))"},
      {"! F a", "(false R (! a))"},
      {"! (a U b)", "((! a) R (! b))"},
      {"! (a R b)", "((! a) U (! b))"},
      {"a -> b", "((! a) | b)"},
      {"! (a -> b)", "(a & (! b))"},
      {"a <-> b", "(((! a) | b) & ((! b) | a))"},
      {"! (a <-> b)", "((a & (! b)) | (b & (! a)))"},
      {"! true | ! 0", "(false | true)"},
  };
  for (const text_case& c : cases) EXPECT_EQ(f(c.input)->to_string(), c.expected);
  // With the flag set, a negated X turns into the weak next N, since on a finite trace X a also
  // fails where there is no next position.
  EXPECT_EQ(kelvo_formula("! X a & X ! a", true).to_string(), "((N (! a)) & (X (! a)))");
  // The operator comes before its operands here, so no parentheses are needed.
  EXPECT_EQ(f("a U (b & !c)")->to_RPN(), "U a & b ! c");
}

}  // namespace
}  // namespace kelvo::testing
