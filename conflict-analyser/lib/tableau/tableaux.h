// The tableau: a graph of pre-states and states, and the queries on it.
#pragma once

#include <compare>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tableau/formula.h"
#include "tableau/relation.h"

namespace Tableaux {

// A pre-state holds what must be true at some moment; its successors are the states into which that
// decomposes. The one successor of a state is the pre-state of the next moment.
struct Node {
  enum class Kind : uint8_t { PreState, State };

  Kind kind;
  FormulaSet formulas;

  std::strong_ordering operator<=>(const Node&) const = default;
};

using NodeSet = Set<Node>;

inline Node PreState(FormulaSet formulas) { return {Node::Kind::PreState, std::move(formulas)}; }
inline Node State(FormulaSet formulas) { return {Node::Kind::State, std::move(formulas)}; }

inline bool isAnd(const Node& node) { return node.kind == Node::Kind::State; }
inline bool isOr(const Node& node) { return node.kind == Node::Kind::PreState; }
inline const FormulaSet& formulas(const Node& node) { return node.formulas; }
bool inconsistent_node(const Node& node);

// The distinct formulas of the nodes, in no particular order.
std::vector<Formula> formulas_in(const NodeSet& nodes);

// Both ends of every arc are among the nodes. The root is not, once refinement has deleted it.
struct Tableaux {
  Node root;
  NodeSet nodes;
  Relation<Node> rel;

  bool operator==(const Tableaux&) const = default;
};

// Both are empty for a node that is not in the tableau.
NodeSet succesors(const Tableaux& t, const Node& node);
NodeSet predecesors(const Tableaux& t, const Node& node);

// The nodes that no arc leaves.
NodeSet frontier(const Tableaux& t);

// The arcs by the positions of their ends in `t.nodes`.
std::shared_ptr<const IndexRelation> indexed_arcs(const Tableaux& t);

// Swaps keys and values. Of several keys with one value the greatest is kept.
template <class Key, class Value>
std::map<Value, Key> flipMap(const std::map<Key, Value>& map) {
  std::map<Value, Key> flipped;
  for (const auto& [key, value] : map) flipped.insert_or_assign(value, key);
  return flipped;
}

std::string show(const Node& node);
std::string show(const Tableaux& t, int precedence = 0);

}  // namespace Tableaux
