/*
 * Checks the formula layer on which the tableau rests: order and printing, sets, the LTL
 * predicates and negation, the breaking of a formula into branches, and the closure of a set under
 * that breaking. Much depends on the order of formulas, since sets are kept in it and the expected
 * texts show it. Later tests build on earlier ones: the closure applies the breaking rules again
 * and again, and is compared with fixed texts and with the plain expansion in `literal`.
 */
#include "conflict/utils.h"
#include "helpers.h"
#include "literal.h"
#include "program/output_syntax.h"
#include "tableau/closure.h"
#include "tableau/ltl.h"
#include "tableau/set_aux.h"

namespace {

using namespace LTL;

const Formula p = Prop("p"), q = Prop("q");

// Compares each pair in both directions, so it also shows that the order is antisymmetric and that
// `==` agrees with `<=>`. The values must be given in ascending order without duplicates.
template <class T>
void expect_strictly_ascending(const std::vector<T>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    for (size_t j = 0; j < values.size(); ++j) {
      EXPECT_EQ(values[i] <=> values[j], i <=> j) << show(values[i]) << " " << show(values[j]);
      EXPECT_EQ(values[i] == values[j], i == j);
    }
  }
}

TEST(Formula, OrdersByKindThenOperandsThenName) {
  // The kinds run from && to F, with propositions and constants between ! and U. Within a kind the
  // first operand decides before the second, so `p && F q` precedes `q && p`. Names go by
  // character code: ' before digits, digits before _, and _ before small letters.
  expect_strictly_ascending(list_of(
      "p && G q; p && F q; q && p; z && z; a || a; p -> q; p == q; q == p; p != q; !!p; !p;"
      "a; a'; a0; a1; a_; aa; ab; b; True; False; q U p; p W q; X p; X X p; X F p; G p; F p"));
  // The bytes of "é" lie above those of ASCII and have to be compared as unsigned; as signed
  // values they would come before "B".
  expect_strictly_ascending<Formula>({Prop(""), Prop("B"), Prop("a"), Prop("é")});
  EXPECT_EQ(And(p, q), parse("p && q"));
}

TEST(Formula, PrintedForm) {
  for (const auto& [text, printed] : TextPairs{{"True && False", "(True && False)"},
                                               {"a && b && c", "((a && b) && c)"},
                                               {"!(a && b)", "!(a && b)"},
                                               {"!!(p)", "!!p"},
                                               {"!X p", "!X (p)"},
                                               {"X G F p", "X (G (F (p)))"},
                                               {"G(p || q)", "G ((p || q))"},
                                               {"X p U !q W p", "((X (p) U !q) W p)"},
                                               {"(a==b) -> (a!=b)", "((a == b) -> (a != b))"}}) {
    EXPECT_EQ(show(parse(text)), printed);
  }
  EXPECT_EQ(show_list(list_of("")), "[]");
  EXPECT_EQ(show_list(list_of("p; a && b")), "[p,(a && b)]");
}

TEST(Formula, SurvivesDeepNesting) {
  // At this depth, functions that call themselves once per operator risk running out of stack.
  constexpr size_t kDepth = 100'000;
  const std::string text = repeated("X (", kDepth) + "p" + repeated(")", kDepth);
  const Formula deep = parse(text), negation = negate(deep);
  // `EXPECT_TRUE` keeps texts of several hundred thousand characters out of a failure message.
  EXPECT_TRUE(show(deep) == text);
  EXPECT_TRUE(Main::translate_to_pltl(deep) == text);
  // Negation moves through each X down to `!p`. The two formulas differ only there, and `!p` sorts
  // before `p`, so the comparison has to reach the bottom.
  EXPECT_TRUE(negation < deep);
  EXPECT_TRUE(negate(negation) == deep);
  // && groups to the left, so this formula is deep in its first operand.
  EXPECT_TRUE(Utils::stateForm(parse("p" + repeated(" && !p", kDepth))));
}

TEST(FormulaSet, OrdersLexicographicallyWithAPrefixFirst) {
  // The fourth set is stored as {p, q}, without the duplicate, and so falls between {p} and {q}.
  expect_strictly_ascending<FormulaSet>({{}, {And(p, q)}, {p}, {q, p, q}, {q}});
}

TEST(FormulaSet, Helpers) {
  EXPECT_EQ(SetAux::pick(FormulaSet()), std::nullopt);
  // `pick` takes the least element, and a conjunction sorts before a proposition.
  EXPECT_EQ(SetAux::pick(set_of("q; p; p && q")), And(p, q));
  EXPECT_FALSE(SetAux::some(isProp, FormulaSet()));
  EXPECT_TRUE(SetAux::all(isProp, FormulaSet()));
  EXPECT_TRUE(SetAux::some(isProp, set_of("p; X p")));
  EXPECT_FALSE(SetAux::all(isProp, set_of("p; X p")));
  EXPECT_EQ(SetAux::insert(set_of("p; q"), p), set_of("p; q"));
  EXPECT_EQ(SetAux::remove(set_of("p; q"), p), set_of("q"));
  EXPECT_EQ(SetAux::unite(set_of("a; q"), set_of("p; q")), set_of("a; p; q"));
  EXPECT_EQ(set_of("p; X p; X a").map(chopX), set_of("a; p"));
  EXPECT_EQ(set_of("a; b; c").fold(And, TrueConst), parse("a && (b && (c && True))"));
}

TEST(LTL, Predicates) {
  const FormulaSet all = set_of(
      "p && q; p || q; p -> q; p == q; p != q; !!p; !p; !True; !X p; p; True; False; p U q; p W q;"
      "X X p; G p; F p");
  // Negation is elementary only in front of a proposition: `!True`, `!!p` and `!X p` still have to
  // be broken up. Any X formula counts, whatever its operand.
  EXPECT_EQ(all.filter(elementary), set_of("!p; p; True; False; X X p"));
  EXPECT_EQ(all.filter(isLiteral), set_of("!p; p"));
  EXPECT_EQ(all.filter(isEventuality), set_of("p U q; F p"));
  // `chopX` removes one X and leaves other formulas alone, so the only new formula is `X p`, from
  // `X X p`.
  EXPECT_EQ(all.map(chopX).difference(all), set_of("X p"));
}

TEST(LTL, Negate) {
  for (const auto& [text, negation] : TextPairs{{"p", "!p"},
                                                {"!(a && !!b)", "a && !!b"},
                                                {"True && False", "False || True"},
                                                {"X p -> q", "X p && !q"},
                                                {"p == G q", "p != G q"},
                                                {"p != G q", "p == G q"},
                                                {"p U q", "(p && !q) W (!p && !q)"},
                                                {"p W q", "(p && !q) U (!p && !q)"},
                                                {"G (p || q)", "F (!p && !q)"},
                                                {"X F p", "X G !p"}}) {
    EXPECT_EQ(negate(parse(text)), parse(negation));
  }
}

TEST(LTL, Inconsistent) {
  // Only False itself or a proposition together with its negation counts; in the long text it is
  // the pair `c` and `!c`. Contradictions inside larger formulas, such as `X p` with `!X p` or
  // `!!p` with `!p`, go unnoticed in the second list.
  for (const char* text : {"False", "p; !p", "a && b; !!a; !a; !c; !True; b; c; d; True; X p"}) {
    EXPECT_TRUE(inconsistent(set_of(text))) << text;
  }
  for (const char* text : {"", "p; !q", "!True; True", "X p; !X p", "!!p; !p", "!a; b; !c; d"}) {
    EXPECT_FALSE(inconsistent(set_of(text))) << text;
  }
}

// The sets as lists, in their order.
std::string sets_text(const Set<FormulaSet>& sets) {
  std::string text;
  for (const FormulaSet& set : sets) text += show_list(set);
  return text;
}

TEST(LTL, Break) {
  // Each bracket is one branch. Branches are sets in a set, so `p != p` gives {p, !p} twice and
  // shows it once, while `p == p` keeps two. U, W, G and F are split into what must hold now and
  // an X formula that passes the rest on.
  for (const auto& [text, branches] : TextPairs{{"p || p", "[p]"},
                                                {"p && p", "[p]"},
                                                {"p != p", "[!p,p]"},
                                                {"p == p", "[!p][p]"},
                                                {"p U q", "[p,X ((p U q))][q]"},
                                                {"p W False", "[p,X ((p W False))][False]"},
                                                {"G p", "[p,X (G (p))]"},
                                                {"F p", "[p][X (F (p))]"},
                                                {"p && q -> r", "[(!p || !q)][r]"},
                                                {"!(p && q)", "[(!p || !q)]"},
                                                {"!X p", "[X (!p)]"},
                                                {"!True", "[False]"}}) {
    EXPECT_EQ(sets_text(break_set(parse(text))), branches);
  }
  // The message runs straight into the printed formula, so the "!" belongs to `!p`.
  EXPECT_EQ(FAILURE_OF(break_rule(Not(p))), "Not Implemented Yet!p");
  EXPECT_EQ(FAILURE_OF(break_set(X(p))), "Not Implemented YetX (p)");
}

TEST(Closure, Examples) {
  // A closed set keeps the formulas it started from beside their parts. Contradictory sets such as
  // `p; !p` are not removed. In the row with `G (p || q)` the disjunction turns up twice, on its
  // own and from G, so p and q may both be chosen, which gives the extra first set.
  for (const auto& [text, sets] : TextPairs{
           {"", "[]"},
           {"p; !q; X G r", "[!q,p,X (G (r))]"},
           {"G p", "[p,X (G (p)),G (p)]"},
           {"p U q", "[p,(p U q),X ((p U q))][q,(p U q)]"},
           {"a && b; F c", "[(a && b),a,b,c,F (c)][(a && b),a,b,X (F (c)),F (c)]"},
           {"p || q; G (p || q)",
            "[(p || q),p,q,X (G ((p || q))),G ((p || q))][(p || q),p,X (G ((p || q))),G ((p || q))]"
            "[(p || q),q,X (G ((p || q))),G ((p || q))]"},
           {"G F p", "[p,X (G (F (p))),G (F (p)),F (p)][X (G (F (p))),X (F (p)),G (F (p)),F (p)]"},
           {"p == q", "[(p == q),!p,!q][(p == q),p,q]"},
           {"p != q", "[(p != q),!p,q][(p != q),!q,p]"},
           {"p; !p; True; False", "[!p,p,True,False]"},
           {"!!p", "[!!p,p]"},
           {"!(p && q)", "[(!p || !q),!(p && q),!p][(!p || !q),!(p && q),!q]"}}) {
    EXPECT_EQ(sets_text(Closure::closure(set_of(text))), sets);
  }
}

TEST(Closure, EqualsTheLiteralExpansion) {
  Generator random(3);
  for (int i = 0; i < 300; ++i) {
    const Formula shared = random.temporal(2);
    // `shared` stands both alone and under G, so its choices are met twice, the case in which a
    // shortcut could differ from the plain expansion.
    const FormulaSet formulas = {shared, G(shared), random.temporal(3)};
    ASSERT_EQ(Closure::closure(formulas), literal::closure(formulas)) << show(formulas);
  }
}

TEST(Closure, FollowsChoicesThatMeetAgainOnlyOnce) {
  std::vector<Formula> formulas = {Or(p, q)};
  while (formulas.size() < 100) formulas.push_back(G(formulas.back()));
  EXPECT_EQ(Closure::closure(FormulaSet(formulas)).size(), 3);
}

TEST(Closure, CLSetText) {
  EXPECT_EQ(show(Closure::CLSet{{p, q}, {}, {}, {p}, {}, true}, kOperandPrecedence),
            "(CLSet {alpha = fromList [p,q], beta = fromList [], used = fromList [], "
            "pvs = fromList [p], nvs = fromList [], consistent = True})");
}

}  // namespace
