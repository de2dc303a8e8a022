/*
 * Checks how models are extracted from tableaux, merged, pasted and printed. Small graphs built by
 * hand pin exact results. For whole specifications, extracts_a_model_of runs the extraction and
 * is_model_of follows the graph from its root, turns the path into a lasso word and evaluates each
 * formula on it. The last test checks that evaluation against fixed truths, since the verdicts on
 * whole specifications rest on it.
 */
#include <map>

#include "helpers.h"
#include "tableau/construction.h"
#include "tableau/ltl.h"
#include "tableau/model_extraction.h"

namespace Model {

// GoogleTest finds this by argument-dependent lookup, which does not look into the unnamed
// namespace below, so it has to stand outside that.
void PrintTo(const Model& m, std::ostream* out) { *out << show(m.root) << show(m); }

namespace {

Node node(int64_t id, const std::string& formulas) { return {id, set_of(formulas)}; }

// The nodes are the root and the ends of the arcs.
Model graph(const Node& root, const std::vector<std::pair<Node, Node>>& arcs) {
  const auto rel = Relation<Node>::fromList(arcs);
  return {root, rel.dom().unite(rel.ran()).unite({root}), rel};
}

// Negations and temporal formulas are dropped: a proposition that is not in the letter counts as
// false.
Set<std::string> letter_of(const Node& node) {
  return node.formulas.filter(LTL::isProp).map([](Formula p) { return p.name(); });
}

// Whether `m` is a graph in which every node has one successor and a number of its own, and whose
// word from the root satisfies every formula of the specification.
testing::AssertionResult is_model_of(const FormulaSet& specification, const Model& m) {
  const auto fault = [&](const std::string& what) {
    return testing::AssertionFailure() << what << " in the model\n" << model2dot(m);
  };
  // The mapped set keeps equal numbers once, so it is smaller than the node set when a number
  // repeats.
  if (m.nodes.map([](const Node& each) { return each.id; }).size() != m.nodes.size()) {
    return fault("two nodes share a number");
  }
  for (const Node& each : m.nodes) {
    const auto next = m.rel.lookupDom(each);
    if (!next || next->size() != 1) return fault(show(each) + " has not one successor");
  }
  Lasso word;
  std::map<Node, size_t> position;
  Node at = m.root;
  // Each node is recorded with its place in the word, and the first one met again starts the loop.
  // For 0 -> 1 -> 1 the word has two letters and loop_start is 1.
  for (; !position.contains(at); at = (*m.rel.lookupDom(at))[0]) {
    // This must come before the step to the next node, which dereferences the lookup: only for
    // members of m.nodes has the loop above shown that there is a successor. It also catches a
    // root outside the nodes.
    if (!m.nodes.contains(at)) return fault(show(at) + " is reached but is no node");
    position.emplace(at, word.letters.size());
    word.letters.push_back(letter_of(at));
  }
  word.loop_start = position.at(at);
  for (Formula formula : specification) {
    if (!holds(formula, word)) return fault(show(formula) + " does not hold");
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult extracts_a_model_of(const FormulaSet& specification) {
  Model m;
  // The assignment sits inside the macro so that m keeps the model while an exception comes back
  // as text.
  const std::string failure = FAILURE_OF(m = model(refined_tableau(specification)));
  if (failure != "(no failure)") return testing::AssertionFailure() << failure;
  return is_model_of(specification, m);
}

const Node p1 = node(1, "p"), q2 = node(2, "q"), q3 = node(3, "q"), q5 = node(5, "q");

TEST(Model, DotText) {
  const Node n2 = node(2, "q; X p"), n10 = node(10, "");
  const std::string text = model2dot(graph(p1, {{p1, n2}, {n2, n2}, {n2, n10}, {n10, p1}}));
  EXPECT_EQ(text.size(), 140);
  // The node lines are in text order, n10 before n2, but the arcs are in numeric order, n2 -> n2
  // before n2 -> n10.
  EXPECT_EQ(text,
            "digraph {\nn1 [shape=egg, label=\"p\n\"];\nn10 [shape=egg, label=\"\"];\n"
            "n2 [shape=egg, label=\"X (p)\nq\n\"];\n\n\n"
            "n1 -> n2\nn2 -> n2\nn2 -> n10\nn10 -> n1\n}");
  EXPECT_EQ(model2dot({p1, {}, {}}), "digraph {\n\n\n}");
  EXPECT_EQ(show(node(-4, "")), "Node {id = -4, formulas = fromList []}");
}

TEST(Model, Identify) {
  const Model m = graph(q3, {{p1, q3}, {q2, q3}, {q3, p1}});
  // The second node of the pair gives way to the first: p1 -> q3 becomes p1 -> q2, and q2 -> q3
  // becomes a loop on q2. The root field is left as it was, q3.
  EXPECT_EQ(identify(m, {q2, q3}),
            (Model{q3, {p1, q2}, graph(p1, {{p1, q2}, {q2, q2}, {q2, p1}}).rel}));
  // Identifying a node with itself adds an arc from it to itself.
  EXPECT_EQ(identify(m, {p1, p1}), (Model{q3, m.nodes, m.rel.insert(p1, p1)}));
  EXPECT_EQ(FAILURE_OF(identify(m, {p1, q2})),
            "identify: precondition violation. Called with (Node {id = 1, formulas = fromList [p]},"
            "Node {id = 2, formulas = fromList [q]})" +
                model2dot(m));
  // q5 has the same formulas as q2 but is no node of m, and it is refused on either side of the
  // pair.
  EXPECT_THAT(FAILURE_OF(identify(m, {q2, q5})), StartsWith("identify: precondition"));
  EXPECT_THAT(FAILURE_OF(identify(m, {q5, q2})), StartsWith("identify: precondition"));
}

TEST(Model, IdentifyFrontierKeepsTheSmallestOfEachGroup) {
  const Node q8 = node(8, "q"), r9 = node(9, "r");
  // Only nodes without successors are grouped, by their formulas: q3, q5 and q8 become q3, and r9
  // is alone in its group. q2 also holds q but has a successor, so it stays.
  EXPECT_EQ(identifyFrontier(graph(q3, {{p1, q5}, {q2, q8}, {p1, r9}})),
            graph(q3, {{p1, q3}, {q2, q3}, {p1, r9}}));
}

TEST(Model, PasteAndFlatten) {
  const Node s = node(6, "p; !q; X p; p U q"), flat = node(6, "p; !q");
  // The root q5 of the pasted graph disappears, and its arc to s now leaves q2. Flattening then
  // keeps just the literals of s.
  const Model pasted = paste(graph(p1, {{p1, q2}}), q2, graph(q5, {{q5, s}}), q5);
  EXPECT_EQ(pasted, graph(p1, {{p1, q2}, {q2, s}}));
  EXPECT_EQ(flatten(pasted), graph(p1, {{p1, q2}, {q2, flat}}));
}

TEST(ModelExtraction, Examples) {
  const auto model_of = [](const char* text) { return model(refined_tableau(set_of(text))); };
  // Extracted nodes are not flattened: they keep the whole formula set of their state. Numbers
  // start at 0 with the root here, and a state with nothing left to fulfil loops on itself.
  const Node always = node(0, "p; X G p; G p"), now = node(0, "p; F p");
  const Node waiting = node(0, "!q; X F q; F q"), later = node(1, "q; F q");
  EXPECT_EQ(model_of("G p"), graph(always, {{always, always}}));
  EXPECT_EQ(model_of("F p"), graph(now, {{now, now}}));
  EXPECT_EQ(model_of("!q; F q"), graph(waiting, {{waiting, later}, {later, later}}));
  EXPECT_THAT(FAILURE_OF(model_of("p; !p")), HasSubstr("missing value"));
}

TEST(ModelExtraction, ClosesALoopAtTheRecordedNode) {
  const Model m = model(refined_tableau(set_of("G (p == X !p)")));
  EXPECT_EQ(size(m), 2);
  EXPECT_TRUE(m.nodes.contains(m.root));
  // Together with the next check, this shows that no node is a dead end and none lacks a
  // predecessor.
  EXPECT_EQ(m.rel.dom(), m.nodes);
  EXPECT_EQ(m.rel.ran(), m.nodes);
}

TEST(ModelExtraction, NumbersStatesInNodeOrder) {
  const auto t = tableau(S("q"), {{S("q"), P("p")}, {P("p"), S("p")}, {P("p"), S("q")}});
  // Numbering starts at the given 1 and follows the order of the states, not the distance from the
  // root: p gets 1 and the root q gets 2. The arcs pass through P("p"), which itself leaves no
  // node.
  EXPECT_EQ(tab_to_model(1, t), graph(q2, {{q2, p1}, {q2, q2}}));
}

TEST(ModelExtraction, ChoosesTheSmallestNodeWithTheLeastTag) {
  const auto t = tableau(P(""), {{P(""), S("a")}, {P(""), S("b")}, {P(""), S("c")}});
  const Tableaux::TagMap tags = {{S("a"), 2}, {S("b"), 1}, {S("c"), 1}};
  // S("b") and S("c") tie at tag 1, so node order decides for S("b"); only the chosen arc enters
  // the dag.
  EXPECT_EQ(treat_dag_node(t, tags, init_dag(P("")), P("")), tableau(P(""), {{P(""), S("b")}}));
}

TEST(ModelExtraction, Failures) {
  const auto t = tableau(P("p"), {{P("p"), S("F q")}});
  EXPECT_EQ(FAILURE_OF(dag(t, P("p"), parse("F p"))),
            "dag called with PreState : <PreState [p]>and formula f : F (p)");
  EXPECT_THAT(FAILURE_OF(dag(t, S("F q"), parse("G p"))), HasSubstr("Tableaux.dag"));
  EXPECT_THAT(FAILURE_OF(frag(0, t, P("p"))), HasSubstr("Tableaux.frag"));
  EXPECT_THAT(FAILURE_OF(build_frag_noeven(t, P("p"))), HasSubstr("Tableaux.build_frag_noeven"));
  EXPECT_THAT(FAILURE_OF(find_and(t, p1)), HasSubstr("missing value"));
  EXPECT_THAT(FAILURE_OF(tab_to_model(0, t)), HasSubstr("missing value"));
  // The search cannot get past a state without a successor.
  EXPECT_THAT(FAILURE_OF(dag(t, S("F q"), parse("F q"))), HasSubstr("Tableaux.build_dag"));
  EXPECT_THAT(FAILURE_OF(dag(raw_tableau({}), S(""), parse("F q"))), HasSubstr("empty list"));
}

TEST(ModelExtraction, GivesEveryNodeANumberOfItsOwn) {
  const Model m = model(refined_tableau(set_of("G F a; G F !a; F a; F !b")));
  EXPECT_EQ(m.nodes.map([](const Node& each) { return each.id; }).size(), m.nodes.size());
  EXPECT_TRUE(graphviz_accepts(model2dot(m)));
}

TEST(ModelExtraction, FollowsWhatEachStateRequiresNext) {
  const char* const specifications[] = {
      // A state that fulfils its eventualities by itself cannot always follow itself.
      "F p; X !p",
      "G (F (X (G (G (X (p0))))))",
      // A later eventuality of a state is already fulfilled where its dag would start.
      "F p; G F !p",
      "(p U q); F !q",
      // Counted by model sizes, the numbers of two fragments coincide, and two equal nodes merge
      // into one with two successors.
      "((! (((p2) W (((((p2) && (p0))) W ((p0) && (((p2) && (p0))))))))) U (p2))",
  };
  for (const char* text : specifications) EXPECT_TRUE(extracts_a_model_of(set_of(text))) << text;
}

TEST(ModelExtraction, GivesAModelOfEverySatisfiableSpecification) {
  for (int propositions : {2, 3}) {
    Generator random(propositions);
    for (int models = 0; models < 1500;) {
      const FormulaSet specification = random.specification();
      // An empty refined tableau means an unsatisfiable specification. It is skipped without being
      // counted, so each number of propositions gets 1500 real models.
      if (refined_tableau(specification).nodes.empty()) continue;
      ++models;
      ASSERT_TRUE(extracts_a_model_of(specification)) << show(specification);
    }
  }
}

TEST(Lasso, Truths) {
  const Lasso word = {{{"p"}, {"q"}, {"p", "q"}, {}}, 1};  // p, then q, pq, - forever
  // After position 3 the word goes on at position 1. So G (q || X q) holds at 3, where q is false
  // but comes next, and X (!p U (p && !q)) fails, as p without q occurs only at position 0, before
  // the loop.
  const std::pair<const char*, bool> cases[] = {
      {"p && X q && X X (p && q)", true},
      {"G F q", true},
      {"F G q", false},
      {"X (q U p)", true},
      {"X (!p U (p && !q))", false},
      {"G (q || X q)", true},
      {"X ((q || !p) W False)", true},
      {"X X X (!q W p)", false},
      {"F (p != q)", true},
      {"G (q == X !q)", false},
      {"True U !(p -> q)", true},
      {"F False", false},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(holds(parse(text), word), value) << text;
}

}  // namespace
}  // namespace Model
