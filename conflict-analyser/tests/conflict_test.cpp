/*
 * Checks the search for potential conflicts in a tableau, from the small formula helpers up to the
 * filters for boundary conditions. Walks go from pre-states to their branches and collect
 * conditions, which become a path formula nested with X and then a conflict under F or G. Small
 * hand-made graphs pin down exact results, and random tableaux and graphs compare the walks with
 * the plain versions in `literal`. The hand-made graphs need not be tableaux of any specification,
 * so a test can choose where paths end.
 */
#include "conflict/conflict.h"

#include "conflict/boundary_conditions.h"
#include "conflict/path_walk.h"
#include "conflict/utils.h"
#include "helpers.h"
#include "literal.h"
#include "tableau/ltl.h"
#include "tableau/tags.h"

namespace Conflict {
namespace {

using Tableaux::Node;
using Tableaux::NodeSet;

TEST(Utils, ListBuilders) {
  // In these rows a final True disappears from lists of three and five entries but stays in lists
  // of two and four, so the result depends on whether the length is odd.
  for (const auto& [list, conjunction] : TextPairs{{"", "True"},
                                                   {"p", "p"},
                                                   {"p; True", "p && True"},
                                                   {"p; q; True", "p && q"},
                                                   {"True; p; p", "True && (p && p)"},
                                                   {"p; q; r; True", "p && (q && (r && True))"},
                                                   {"p; q; r; s; True", "p && (q && (r && s))"}}) {
    EXPECT_EQ(Utils::make_and(list_of(list)), parse(conjunction));
  }
  EXPECT_EQ(Utils::make_or({}), LTL::FalseConst);
  EXPECT_EQ(Utils::make_or(list_of("p; q; False")), parse("p || q"));
}

TEST(Utils, Classifiers) {
  const FormulaSet state = set_of("p == !q; False; p -> q || True");
  const FormulaSet reach = set_of("F G p; p U G q");
  const FormulaSet response = set_of("G (p -> F q); G (p && q -> (r U s))");
  const FormulaSet recurring = set_of("G F p; G (p U q)");
  const FormulaSet always =
      set_of("G (X p -> F q); G (p -> q); G (p || F q); G (F p U q); p W False");
  const FormulaSet others = set_of("!X p; p && (q != r); G p && q; X p U q; p W True");
  // Filtering the union shows both sides of a classifier: it accepts its own group and rejects the
  // other formulas. Only `isG` spans several groups, and `others` belongs to none of them.
  const auto all =
      FormulaSet::unions(std::vector{state, reach, response, recurring, always, others});
  EXPECT_EQ(all.filter(Utils::stateForm), state);
  EXPECT_EQ(all.filter(Utils::isF), reach);
  EXPECT_EQ(all.filter(Utils::isResponse), response);
  EXPECT_EQ(all.filter(Utils::isGF), recurring);
  EXPECT_EQ(all.filter(Utils::isG), response.unite(recurring).unite(always));
}

TEST(Utils, Extractors) {
  // An implication is kept as it is only if its left side is a state formula. `X p` is not one, so
  // `X p -> F q` as a whole goes behind `True ->`, as a body without an implication does. `p W
  // False` is treated like `G p`.
  for (const auto& [text, body] : TextPairs{{"G (p -> F q)", "p -> F q"},
                                            {"G (X p -> F q)", "True -> (X p -> F q)"},
                                            {"G F p", "True -> F p"},
                                            {"p W False", "True -> p"}}) {
    EXPECT_EQ(Utils::chopProgress(parse(text)), parse(body));
  }
  EXPECT_EQ(Utils::chopF(parse("p U q")), parse("q"));
  EXPECT_THAT(FAILURE_OF(Utils::chopProgress(parse("F p"))),
              testing::ContainsRegex("utils.cpp:[0-9]+: .*Utils.chopG"));
  EXPECT_THAT(FAILURE_OF(Utils::chopF(parse("G p"))), HasSubstr("Utils.chopF"));
}

TEST(PathFormula, Conditions) {
  const auto t = tableau(P(""), {});
  EXPECT_EQ(branch_condition(t, S("X p; True; F q")), LTL::TrueConst);
  // Only literals count: `!!d` is dropped here, as are `X p`, `True` and `F q` above, where
  // nothing but True remains.
  EXPECT_EQ(branch_condition(t, S("b; a; !c; !!d")), parse("!c && (a && b)"));
  // Each further condition sits under one more X. The conditions are reduced first, so `b && !b`
  // becomes False, and a False at any step makes the whole path False instead of leaving `a && X
  // False`.
  for (const auto& [conditions, formula] : TextPairs{{"", "True"},
                                                     {"b && a", "a && b"},
                                                     {"a || !a; True", "True && X True"},
                                                     {"a; b; c", "a && X (b && X c)"},
                                                     {"a; b && !b", "False"},
                                                     {"False; a", "False"}}) {
    EXPECT_EQ(buildPathFormula(list_of(conditions)), parse(formula));
  }
  EXPECT_EQ(live_condition_to_frontier(t, {}, {}, {}), set_of("True"));
  EXPECT_EQ(live_condition_to_frontier(t, {}, {S("a"), S("b")}, {}), set_of("a || b"));
  // Once the last argument has a state, the result is built from its negation alone: `!b`, without
  // the `a`. A state without literals has the condition True, whose negation leaves no condition,
  // hence the empty set below.
  EXPECT_EQ(live_condition_to_frontier(t, {}, {S("a")}, {S("b")}), set_of("!b"));
  EXPECT_EQ(live_condition_to_frontier(t, {}, {S("a")}, {S("b"), S("")}), FormulaSet());
}

// The root has the branches p and q; p leads to a pre-state with the one branch r.
Tableaux::Tableaux two_pre_states() {
  // Both ways lead back to x, one directly through q and one through p, y and r, so a walk has to
  // stop at pre-states it has already visited.
  return tableau(P("x"), {{P("x"), S("p")},
                          {P("x"), S("q")},
                          {S("p"), P("y")},
                          {S("q"), P("x")},
                          {P("y"), S("r")},
                          {S("r"), P("x")}});
}

TEST(Conflict, ReachAndResponseConflicts) {
  const Output output = output_of([] {
    const auto t = two_pre_states();
    // `F q` and `a U q` wait for the same q and yield the same two conflicts, which the set
    // merges. `F z` has an empty frontier and adds nothing.
    EXPECT_EQ(compute_reach_conflicts(t, set_of("F q; a U q; F z")),
              set_of("G (p && !q && X r || !q); G (p && !q && X r || (p || q))"));
    // `G F q` and `G (True -> F q)` share the body `True -> F q`, so the log below shows `F (q)`
    // only once for this call.
    EXPECT_EQ(compute_response_conflicts(t, set_of("G F q; G (True -> F q); G (a -> F r)")),
              set_of("F (True && G (p && !q && X r || !q));"
                     "F (a && G (p && !q && X !r || (p || q)))"));
    EXPECT_EQ(compute_reach_conflicts(refined_tableau(set_of("F X p")), set_of("F X p")),
              set_of("G False"));
  });
  EXPECT_EQ(output.err,
            "(a U q) #live-frontier:1\nF (q) #live-frontier:1\nF (z) #live-frontier:0\n"
            "F (r) #live-frontier:1\nF (q) #live-frontier:1\nF (X (p)) #live-frontier:1\n");
}

TEST(Conflict, SafetyConflicts) {
  // At x the branches p and q leave `!p && !q` uncovered. The path through p continues to y, where
  // only r is covered, which gives `p && !q && X !r`. The path through q returns to x and ends
  // nothing.
  EXPECT_EQ(compute_safety_conflicts(two_pre_states()),
            set_of("F (!p && !q); F (p && !q && X !r)"));
  // y has no branches, so nothing is covered there and the path ends with True. The same holds
  // below for z, which is not in the graph, after the given path `a`.
  EXPECT_EQ(compute_safety_conflicts(tableau(P("x"), {{P("x"), S("p")}, {S("p"), P("y")}})),
            set_of("F !p; F (p && X True)"));
  EXPECT_EQ(compute_safety_conditions(two_pre_states(), {}, list_of("a"), P("z")),
            set_of("a && X True"));
}

TEST(Conflict, WalksEqualTheLiteralOnesOnSpecifications) {
  Generator random(3);
  for (int i = 0; i < 150; ++i) {
    const FormulaSet specification = random.specification();
    SCOPED_TRACE(show(specification));
    const auto t = i % 5 == 0 ? raw_tableau(specification) : refined_tableau(specification);
    // One walker serves the safety walk and then a liveness walk per eventuality, so what an
    // earlier walk leaves behind must not change a later result.
    Walker walker(t);
    ASSERT_EQ(walker.walk(WalkKind::Safety, {}, {}, {}, t.root),
              literal::walk(t, std::nullopt, {}, {}, t.root));
    for (Formula f : FormulaSet(formulas_in(t.nodes)).filter(LTL::isEventuality)) {
      const NodeSet frontier = live_frontier(t, f);
      const auto tags = tagmap(t, f);
      // The live frontier should be exactly the And nodes whose tag for this eventuality is 0.
      ASSERT_EQ(frontier,
                t.nodes.filter([&](const Node& n) { return isAnd(n) && tags.at(n) == 0; }));
      ASSERT_EQ(walker.walk(WalkKind::Liveness, frontier, {}, {}, t.root),
                literal::walk(t, frontier, {}, {}, t.root));
    }
  }
}

Node numbered(size_t number) { return P("n" + std::to_string(number)); }

// A graph in which pre-state i has one branch per entry of `targets[i]`, taken from four disjoint
// conditions. A safety path can end only at a pre-state with fewer than four branches.
Tableaux::Tableaux graph_of(const std::vector<std::vector<size_t>>& targets) {
  const std::string conditions[] = {"a; b", "a; !b", "!a; b", "!a; !b"};
  std::vector<std::pair<Node, Node>> arcs;
  for (size_t i = 0; i < targets.size(); ++i) {
    for (size_t k = 0; k < targets[i].size(); ++k) {
      // `X n<i>` keeps the branches of different pre-states apart. Without it, equal conditions
      // would be one and the same node, with the arcs of several pre-states. It is not a literal,
      // so it does not enter the branch condition.
      const Node state = S(conditions[k] + "; X n" + std::to_string(i));
      arcs.insert(arcs.end(), {{numbered(i), state}, {state, numbered(targets[i][k])}});
    }
  }
  return tableau(numbered(0), arcs);
}

TEST(Conflict, WalksEqualTheLiteralOnesWhereFewPathsEnd) {
  Generator random(2);
  for (int i = 0; i < 100; ++i) {
    std::vector<std::vector<size_t>> targets(7);
    for (auto& each : targets) {
      // The comparison gives 0 or 1, so one pre-state in six on average starts at 1 and gets three
      // branches instead of four. Only those leave a condition open where a safety path can end.
      for (size_t k = random.below(6) == 0; k < 4; ++k) each.push_back(random.below(7));
    }
    const auto t = graph_of(targets);
    // Numbers 7 and 8 are not in the graph, so at times the visited set has no effect.
    const NodeSet visited = {numbered(random.below(9))};
    const Path path = {random.propositional(1)};
    ASSERT_EQ(compute_safety_conditions(t, visited, path, t.root),
              literal::walk(t, std::nullopt, visited, path, t.root));
    // The seven pre-states have at least three branches each, so there are at least 7 + 21 = 28
    // nodes, and the largest index, 26, is in range. The second state is not in the graph.
    const NodeSet frontier = {t.nodes[7 + random.below(20)], S("elsewhere")};
    ASSERT_EQ(compute_liveness_conditions(t, frontier, visited, path, t.root),
              literal::walk(t, frontier, visited, path, t.root));
  }
}

TEST(Conflict, DoesNotEnumeratePathsThatNeverEnd) {
  std::vector<std::vector<size_t>> targets = {{1}};
  // From pre-state 1 on, the four conditions cover every case, so only the root, whose one branch
  // is `a && b`, leaves something open: `!a || !b`. The steps to i + 1 and i + 2 alone already
  // give a number of paths that grows like the Fibonacci numbers, so a walk that follows each path
  // would not finish.
  for (size_t i = 1; i < 100; ++i) targets.push_back({(i + 1) % 100, (i + 2) % 100, i / 2, 0});
  EXPECT_EQ(compute_safety_conflicts(graph_of(targets)), set_of("F (!a || !b)"));
}

TEST(Conflict, SafetyIsLeftOutWhenAllFormulasAreReachOrResponse) {
  const FormulaSet specification = set_of("F p; G F p");
  FormulaSet conflicts;
  const Output output = output_of(
      [&] { conflicts = potential_conflicts(specification, refined_tableau(specification)); });
  EXPECT_EQ(output.out,
            "Computing REACH conflicts ...\n#REACH-conflicts= 1\nG (!p)\n"
            "Computing RESPONSE conflicts ...\n#RESPONSE-conflicts= 1\nF ((True && G (!p)))\n");
  EXPECT_THAT(conflictsToString(conflicts), testing::ElementsAre("G (!p)", "F ((True && G (!p)))"));
}

TEST(BoundaryConditions, Checks) {
  const FormulaSet domain = set_of("G !c"), goals = set_of("G (a -> x); G (b -> !x)");
  const FormulaSet candidates = set_of("F a; F c; F (a && b); F (a && !x)");
  const Output output = output_of([&] {
    // `F c` contradicts the domain alone and `F a` contradicts nothing, so both are out either
    // way. `F (a && b)` needs both goals for its contradiction. `F (a && !x)` already contradicts
    // the first goal, so dropping the second does not help, and it passes only when the flag is
    // false.
    EXPECT_EQ(weak_conflicts(domain, goals, candidates, true), set_of("F (a && b)"));
    EXPECT_EQ(weak_conflicts(domain, goals, candidates, false), set_of("F (a && b); F (a && !x)"));
    EXPECT_TRUE(minimality(domain, {}, parse("F c")));
    // Here the only goal is also the domain property. Leaving it out removes it altogether, so `F
    // c` has nothing left to contradict.
    EXPECT_TRUE(minimality(domain, domain, parse("F c")));
  });
  EXPECT_EQ(output.err, repeated(".\n", 8));
  EXPECT_TRUE(no_trivial_BCs(domain, parse("F a")));
  EXPECT_TRUE(no_trivial_BCs(domain, parse("c")));
  // `F c` is exactly the negation of the domain `G !c`, while the `c` above is stronger than that
  // negation and passes. With no formulas the conjunction is True, so its negation is False, the
  // case below.
  EXPECT_FALSE(no_trivial_BCs(domain, parse("F c")));
  EXPECT_FALSE(no_trivial_BCs({}, LTL::FalseConst));
}

}  // namespace
}  // namespace Conflict
