// A model: a graph of numbered nodes that are labelled with formulas.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <utility>

#include "tableau/dot_layout.h"
#include "tableau/formula.h"
#include "tableau/relation.h"

namespace Model {

// Nodes with one number but different formulas are different nodes.
struct Node {
  int64_t id;
  FormulaSet formulas;

  std::strong_ordering operator<=>(const Node&) const = default;
};

// Neither the root nor the ends of the arcs need be among the nodes.
struct Model {
  Node root;
  Set<Node> nodes;
  Relation<Node> rel;

  bool operator==(const Model&) const = default;
};

inline int64_t size(const Model& m) { return static_cast<int64_t>(m.nodes.size()); }

// The nodes that no arc leaves.
Set<Node> frontier(const Model& m);

// Merges the second node into the first; both must be nodes of `m` with the same formulas. A node
// merged with itself gains an arc to itself. The root field is not changed.
Model identify(const Model& m, const std::pair<Node, Node>& pair);

// Merges every group of frontier nodes with the same formulas into its smallest member.
Model identifyFrontier(Model m);

// The union of the two models, with the root of `m1` and with `y` merged into `x`.
Model paste(const Model& m1, const Node& x, const Model& m2, const Node& y);

// Keeps only the literals of every node.
Model flatten(const Model& m);

// The DOT text, and its single lines and blocks.
using DotLayout::line_join;
using DotLayout::order_flas;
std::string model2dot(const Model& m);
std::string renderNode(const Node& node);
std::string renderOneArc(const Node& source, const Node& target);
std::string renderArcs(const Model& m);

std::string show(const Node& node, int precedence = 0);
inline std::string show(const Model& m) { return model2dot(m); }

}  // namespace Model
