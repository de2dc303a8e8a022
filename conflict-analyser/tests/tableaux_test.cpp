/*
 * Checks the tableau method for temporal formulas from construction to refinement, tags and
 * drawing. P builds PreStates, which blocks expands into States, and S builds States, which tiles
 * expands into PreStates; refinement then deletes nodes until the rules find no more, and an empty
 * result means unsatisfiable. Small tableaux written out by hand fix the exact results. Random
 * specifications and graphs compare the fast algorithms with the plain ones in the literal
 * namespace.
 */
#include "conflict/utils.h"
#include "helpers.h"
#include "literal.h"
#include "tableau/construction.h"
#include "tableau/ltl.h"
#include "tableau/refinement.h"
#include "tableau/tableaux_dot.h"
#include "tableau/tags.h"

namespace Tableaux {
namespace {

// The two ways to treat F p: put it off to the next state, or fulfil it now.
const Node kWaiting = S("X F p; F p"), kFulfilled = S("p; F p");

// The tableau of F p.
Tableaux eventually() {
  // The empty PreState and State lead to each other, so a run with nothing left to do goes on for
  // ever and no node is a dead end.
  return tableau(P("F p"), {{P("F p"), kFulfilled},
                            {P("F p"), kWaiting},
                            {kFulfilled, P("")},
                            {kWaiting, P("F p")},
                            {P(""), S("")},
                            {S(""), P("")}});
}

TEST(Tableaux, NodeOrderAndTextForms) {
  EXPECT_EQ(show(eventually().nodes),
            "fromList [<PreState []>,<PreState [F (p)]>,<State []>,<State [p,F (p)]>,"
            "<State [X (F (p)),F (p)]>]");
  EXPECT_EQ(show(make_tableaux(set_of("p"))),
            "Tableaux {root = <PreState [p]>, nodes = fromList [<PreState [p]>], "
            "rel = Relation {domain = fromList [], range = fromList []}}");
}

TEST(Tableaux, Queries) {
  const Tableaux t = eventually();
  EXPECT_EQ(succesors(t, t.root), (NodeSet{kFulfilled, kWaiting}));
  EXPECT_EQ(predecesors(t, t.root), NodeSet{kWaiting});
  // A node outside the tableau has no successors, which is not an error.
  EXPECT_EQ(succesors(t, P("q")), NodeSet());
  EXPECT_EQ(frontier(t), NodeSet());
  // The frontier holds the nodes still without successors, so it is empty once construction is
  // done.
  EXPECT_EQ(frontier(make_tableaux({})), NodeSet{P("")});
  // Both 1 and 2 map to x; the entry of the greater key wins.
  EXPECT_EQ(flipMap(std::map<int, char>{{1, 'x'}, {2, 'x'}, {3, 'y'}}),
            (std::map<char, int>{{'x', 2}, {'y', 3}}));
}

TEST(Construction, RawTableaux) {
  EXPECT_EQ(raw_tableau(set_of("F p")), eventually());
  EXPECT_EQ(do_tableaux(eventually()), eventually());
  for (const auto& [text, size] :
       TextPairs{{"", "(2,2)"}, {"G p", "(2,2)"}, {"p U q", "(5,6)"}, {"G F p", "(4,6)"}}) {
    const Tableaux t = raw_tableau(set_of(text));
    EXPECT_EQ(::show(std::pair(t.nodes.size(), t.rel.size())), size) << text;
  }
  EXPECT_THAT(FAILURE_OF(blocks(S("p"))), HasSubstr("Tableaux.blocks"));
  EXPECT_THAT(FAILURE_OF(tiles(P("p"))), HasSubstr("Tableaux.tiles"));
}

TEST(Construction, KeepsNodeOrderWithManyFormulas) {
  const FormulaSet formulas = set_of("G (a -> F b); " + repeated("X ", 70) + "(c || c && d)");
  const Tableaux t = raw_tableau(formulas);
  EXPECT_TRUE(std::ranges::is_sorted(t.nodes));
  // Each node but the root is a successor of some node. The chain of X gets shorter with each
  // step, so no arc leads back to the root, and it is added as 1.
  EXPECT_EQ(t.nodes.size(), NodeSet::unions(t.nodes.map([&](const Node& node) {
                              return isAnd(node) ? tiles(node) : blocks(node);
                            })).size() +
                                1);
}

TEST(Refinement, DeletesAnUnfulfilledEventuality) {
  EXPECT_EQ(refine_tableaux(eventually()), eventually());
  // Without the fulfilling State, F p can only be put off, so all nodes go; the root field keeps
  // its value.
  EXPECT_EQ(refine_tableaux(delete_node(kFulfilled, eventually())), (Tableaux{P("F p"), {}, {}}));
  EXPECT_EQ(delete_node(P("q"), eventually()), eventually());
  // The States kFulfilled and S("") go too, because their only arcs led to the deleted P("").
  EXPECT_EQ(delete_nodes({P(""), P("q")}, eventually()).nodes, (NodeSet{P("F p"), kWaiting}));
}

TEST(Refinement, RulesChooseTheirNodesBeforeDeleting) {
  // P("q") has no successors, so delete_or removes it together with the State that leads to it.
  // The root is then a dead end as well, but falls only in the next round.
  const Tableaux dead_end = tableau(P("p"), {{P("p"), S("p; X q")}, {S("p; X q"), P("q")}});
  // F r is never fulfilled, so first and everything after it goes. F p at the root was fulfilled
  // by first, and the choice is made before first is deleted, so the root survives one round.
  const Node first = S("p; F p; F r"), loop = S("X F r; F r");
  const Tableaux never =
      tableau(P("F p"), {{P("F p"), first}, {first, P("F r")}, {P("F r"), loop}, {loop, P("F r")}});
  for (const Tableaux& t : {dead_end, never}) {
    EXPECT_EQ(deletion_rules(t).nodes, NodeSet{t.root});
    EXPECT_EQ(deletion_rules(deletion_rules(t)).nodes, NodeSet());
    EXPECT_EQ(refine_tableaux(t).nodes, NodeSet());
  }
  EXPECT_EQ(delete_or(dead_end).nodes, NodeSet{dead_end.root});
  EXPECT_EQ(delete_non_event(never).nodes, NodeSet{never.root});
  // The root and its only State hold both p and !p; the empty pair that remains is for
  // delete_unreachable to remove.
  EXPECT_EQ(delete_inconsistent(raw_tableau(set_of("p; !p"))).nodes, (NodeSet{P(""), S("")}));
}

TEST(Refinement, TheRootIsReachableOnlyWhileItLiesOnAnArc) {
  // The root is kept here although it is only the target of an arc whose source is unreachable.
  EXPECT_EQ(delete_unreachable(tableau(P("p"), {{S("q"), P("p")}})).nodes, NodeSet{P("p")});
  EXPECT_EQ(delete_unreachable(tableau(P("p"), {{S("q"), P("q")}})).nodes, NodeSet());
  EXPECT_EQ(refine_tableaux(tableau(S("p"), {{P("q"), S("p")}})).nodes, NodeSet());
}

TEST(Refinement, DecidesSatisfiability) {
  for (const char* text : {"", "p", "G !(a && b); G F a; G F b", "!(p U q); p", "p W False"}) {
    EXPECT_TRUE(Utils::isSAT(set_of(text))) << text;
  }
  // The contradictions appear in different places: within one state, in the next one, after
  // several steps, or only because an eventuality can never be fulfilled.
  for (const char* text : {"p; !p", "X p; !X p", "!True", "p; !!!p", "G !(a && b); F (a && b)",
                           "G F p; F G !p", "p U q; G !q", "X X X False"}) {
    EXPECT_FALSE(Utils::isSAT(set_of(text))) << text;
  }
}

TEST(Tags, Values) {
  // A tag counts the steps to fulfilment. The root takes the least tag of its successors, 0 from
  // kFulfilled, and kWaiting adds one step to the root's 0. The empty nodes do not contain F p and
  // stay at pinf.
  EXPECT_EQ(tagmap(eventually(), parse("F p")),
            (TagMap{{P(""), pinf}, {P("F p"), 0}, {S(""), pinf}, {kFulfilled, 0}, {kWaiting, 1}}));
  EXPECT_TRUE(check_eventuality(eventually(), kWaiting, parse("F p")));
  EXPECT_FALSE(check_eventuality(delete_node(kFulfilled, eventually()), kWaiting, parse("F p")));

  const Node root = P("p U q"), done = S("q; p U q");
  const Node with_p = S("p; p U q; X (p U q)"), without_p = S("p U q; X (p U q)");
  const Tableaux until = tableau(
      root, {{root, done}, {root, with_p}, {root, without_p}, {with_p, root}, {without_p, root}});
  // with_p may wait because p holds there, so it gets 1. without_p lacks p, so it keeps the
  // infinite value although its successor has tag 0.
  EXPECT_EQ(tagmap(until, parse("p U q")),
            (TagMap{{root, 0}, {done, 0}, {with_p, 1}, {without_p, 536870911}}));
}

TEST(Tags, Failures) {
  // G p is not an eventuality, so there is nothing to tag.
  EXPECT_THAT(FAILURE_OF(tagmap(eventually(), parse("G p"))), HasSubstr("Tableaux.init_tag"));
  EXPECT_THAT(FAILURE_OF(new_tag(eventually(), parse("p"), {}, P(""))),
              HasSubstr("Tableaux.new_tag"));
  EXPECT_THAT(FAILURE_OF(check_eventuality(eventually(), P("q"), parse("F p"))),
              HasSubstr("missing value"));
}

// On arbitrary graphs the first tag that a node gets is often not its distance.
TEST(Tags, EqualThoseOfRepeatedPasses) {
  Generator random(1);
  for (int i = 0; i < 100; ++i) {
    std::vector<Node> nodes;
    // The names c to v make the twenty nodes distinct and leave a and b to the formulas. One node
    // in eight, on average, has b alone instead of the two eventualities.
    for (char name = 'c'; name < 'w'; ++name) {
      const std::string text = name + std::string(random.below(8) ? "; a U b; F b" : "; b") +
                               (random.below(6) ? "; a" : "");
      nodes.push_back(random.below(3) ? S(text) : P(text));
    }
    std::vector<std::pair<Node, Node>> arcs;
    while (arcs.size() < 35) arcs.push_back({nodes[random.below(20)], nodes[random.below(20)]});
    const Tableaux t = tableau(nodes[0], arcs);
    for (Formula f : list_of("a U b; F b")) {
      // The right side starts from the initial tags and repeats passes over them; tagmap has to
      // reach the same values.
      ASSERT_EQ(tagmap(t, f), compute_tag(t, f, init_tag(t, f))) << show(t);
    }
    ASSERT_EQ(refine_tableaux(t), literal::refine_tableaux(t)) << show(t);
  }
}

TEST(Tableaux, FastAlgorithmsEqualTheLiteralOnes) {
  Generator random(3);
  for (int i = 0; i < 150; ++i) {
    const Tableaux start = make_tableaux(random.specification());
    SCOPED_TRACE(show(start.root));
    const Tableaux raw = do_tableaux(start), refined = refine_tableaux(raw);
    ASSERT_EQ(raw, literal::do_tableaux_impl({}, start));
    // A random node is given as already done, so that the two versions are also compared from a
    // set that is not empty.
    const NodeSet done = {raw.nodes[random.below(raw.nodes.size())]};
    ASSERT_EQ(do_tableaux_impl(done, start), literal::do_tableaux_impl(done, start));
    ASSERT_EQ(deletion_rules(raw), literal::deletion_rules(raw));
    ASSERT_EQ(refined, literal::refine_tableaux(raw));
    ASSERT_EQ(tab2dot(raw), literal::tab2dot(raw));
  }
}

TEST(Dot, ExactTexts) {
  EXPECT_EQ(tab2dot({P(""), {}, {}}), "digraph {\n\n\n}");
  const Tableaux one = make_tableaux(set_of("p"));
  EXPECT_EQ(tab2dot(one), "digraph {\nn1 [shape=circle, label=\"p\n\"];\n\n\n}");
  // The tag becomes the first line of the label, and pinf is written as its number.
  EXPECT_EQ(tab2dotWithTags(one, {{one.root, pinf}}),
            "digraph {\nn1 [shape=circle, label=\"tag = 536870911\np\n\"];\n\n\n}");
  const std::string text = tab2dot(raw_tableau(set_of("p; X q")));
  EXPECT_EQ(text.size(), 261);
  // Numbers follow the node order, PreStates before States. PreStates are circles and States are
  // squares.
  EXPECT_EQ(text, R"dot(digraph {
n1 [shape=circle, label=""];
n2 [shape=circle, label="X (q)
p
"];
n3 [shape=circle, label="q
"];
n4 [shape=square, label=""];
n5 [shape=square, label="X (q)
p
"];
n6 [shape=square, label="q
"];


n1 -> n4
n2 -> n5
n3 -> n6
n4 -> n1
n5 -> n3
n6 -> n1
})dot");
}

TEST(Dot, LabelsListLongerAndGreaterTextsFirst) {
  // The longest text comes first, and among texts of equal length the greater one, so X precedes G
  // and F.
  EXPECT_THAT(tab2dot(make_tableaux(set_of("p; q; F p; G p; X p; p && q"))),
              HasSubstr("\"(p && q)\nX (p)\nG (p)\nF (p)\nq\np\n\""));
}

TEST(Dot, NodesAreInTheTextOrderOfTheirNames) {
  std::vector<Node> nodes;
  // Growing by one node at a time passes from 9 to 10 and from 99 to 100, where text order and
  // number order part: n10 comes before n2.
  while (nodes.size() < 121) {
    nodes.push_back(P("p" + std::to_string(nodes.size())));
    const Tableaux t = {nodes[0], NodeSet(nodes), {}};
    ASSERT_EQ(tab2dot(t), literal::tab2dot(t));
  }
  const std::string text = tab2dot(raw_tableau(set_of("X X X X p")));
  std::string names;
  // " [" follows the name in each node line and occurs nowhere else in this text, so the name runs
  // from the line start up to it.
  for (size_t at = 0; (at = text.find(" [", at + 1)) != std::string::npos;) {
    const size_t start = text.rfind('\n', at) + 1;
    names += text.substr(start, at - start);
  }
  EXPECT_EQ(names, "n1n10n11n12n2n3n4n5n6n7n8n9");
}

}  // namespace
}  // namespace Tableaux
