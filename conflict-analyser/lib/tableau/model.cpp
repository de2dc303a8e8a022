/*
 * Derives new models from given ones and prints them. Merging two nodes is the basic step, on
 * which both the merging of a whole frontier and the pasting of two models rest. Nodes are plain
 * values, found by number and formulas together, so renaming a node means replacing it in the node
 * set and in the arcs.
 */
#include "tableau/model.h"

#include <map>

#include "support/failure.h"
#include "tableau/formula_text.h"
#include "tableau/ltl.h"
#include "tableau/set_aux.h"

namespace Model {

Set<Node> frontier(const Model& m) { return m.nodes.difference(m.rel.dom()); }

Model identify(const Model& m, const std::pair<Node, Node>& pair) {
  const Node &x = pair.first, &y = pair.second;
  if (!m.nodes.contains(x) || !m.nodes.contains(y) || x.formulas != y.formulas) {
    throw Failure("identify: precondition violation. Called with " + ::show(pair) + model2dot(m));
  }
  // The new arc takes the node out of the frontier.
  if (x == y) return {m.root, m.nodes, m.rel.insert(x, x)};
  // Arcs into and out of `y` both move: a -> y and y -> b become a -> x and x -> b.
  return {m.root, SetAux::remove(m.nodes, y),
          m.rel.map([&](const Node& end) { return end == y ? x : end; })};
}

Model identifyFrontier(Model m) {
  std::map<FormulaSet, Node> smallest;
  // The frontier is computed once, before any merge. That suffices, because merging two nodes
  // without outgoing arcs gives neither of them one.
  for (const Node& node : frontier(m)) {
    const auto [group, is_new] = smallest.emplace(node.formulas, node);
    if (!is_new) m = identify(m, {group->second, node});
  }
  return m;
}

Model paste(const Model& m1, const Node& x, const Model& m2, const Node& y) {
  // Nodes equal in number and formulas would fuse in the union, so the two models should use
  // separate numbers.
  return identify({m1.root, SetAux::unite(m1.nodes, m2.nodes), m1.rel + m2.rel}, {x, y});
}

Model flatten(const Model& m) {
  const auto reduce = [](const Node& node) {
    return Node{node.id, node.formulas.filter(LTL::isLiteral)};
  };
  return {reduce(m.root), m.nodes.map(reduce), m.rel.map(reduce)};
}

std::string model2dot(const Model& m) {
  return DotLayout::digraph(m.nodes.map(renderNode), renderArcs(m));
}

std::string renderNode(const Node& node) {
  return DotLayout::node_line(node.id, "egg", node.formulas);
}

std::string renderOneArc(const Node& source, const Node& target) {
  return DotLayout::arc_line(source.id, target.id);
}

std::string renderArcs(const Model& m) {
  return DotLayout::arc_block(
      m.rel, [](const Node& source, const Node& target) { return renderOneArc(source, target); });
}

std::string show(const Node& node, int precedence) {
  return show_record("Node", {{"id", ::show(node.id)}, {"formulas", show(node.formulas)}},
                     precedence);
}

}  // namespace Model
