#include "tableau/construction.h"

#include <memory>

#include "support/failure.h"
#include "tableau/closure.h"
#include "tableau/decomposer.h"
#include "tableau/ltl.h"

namespace Tableaux {
namespace {

// The nodes of one kind, numbered in order of discovery.
struct Layer {
  Layer(Node::Kind node_kind, size_t width) : kind(node_kind), rows(width), done(width) {}

  bool has_unexpanded() const { return successors.size() < rows.size(); }
  Index next_unexpanded() const { return successors.size(); }

  Node::Kind kind;
  BitSets::Table rows;
  BitSets::Table done;          // The nodes that must not be expanded.
  IndexLists successors;        // Of the nodes expanded so far: numbers in the other layer.
  std::vector<Index> by_order;  // In the end: the numbers in node order,
  std::vector<Index> position;  // and the place of each among the nodes of both layers.
};

// Explores the tableau on rows of bits and makes node values only of the finished graph.
class Expansion {
 public:
  Expansion(const NodeSet& starts, const NodeSet& done)
      : decomposer_(FormulaSet::unions(starts.unite(done).map(formulas))),
        pre_states_(Node::Kind::PreState, decomposer_.width()),
        states_(Node::Kind::State, decomposer_.width()) {
    for (const Node& node : starts) layer_of(node).rows.intern(decomposer_.encode(node.formulas));
    for (const Node& node : done) layer_of(node).done.intern(decomposer_.encode(node.formulas));
  }

  // The nodes and arcs reached from the starts.
  std::pair<NodeSet, Relation<Node>> run() && {
    while (pre_states_.has_unexpanded() || states_.has_unexpanded()) {
      while (pre_states_.has_unexpanded()) expand_next(pre_states_);
      while (states_.has_unexpanded()) expand_next(states_);
    }
    std::vector<Node> ascending;
    ascending.reserve(pre_states_.rows.size() + states_.rows.size());
    append_in_order(pre_states_, ascending);
    append_in_order(states_, ascending);
    IndexLists arcs;
    move_arcs(pre_states_, states_, arcs);
    move_arcs(states_, pre_states_, arcs);
    const NodeSet nodes = NodeSet::from_ascending(std::move(ascending));
    return {nodes, Relation<Node>(nodes, nodes, std::move(arcs))};
  }

 private:
  Layer& layer_of(const Node& node) { return isAnd(node) ? states_ : pre_states_; }

  void expand_next(Layer& layer) {
    const Index node = layer.next_unexpanded();
    if (!layer.done.contains(layer.rows[node])) {
      layer.kind == Node::Kind::State ? add_tile(node) : add_blocks(node);
    }
    layer.successors.end_list();
  }

  void add_blocks(Index pre_state) {
    decomposer_.decompose(pre_states_.rows[pre_state], [&](BitSets::ConstBits block) {
      const Index state = states_.rows.intern(block);
      last_parent_.resize(states_.rows.size(), kNoParent);
      if (std::exchange(last_parent_[state], pre_state) != pre_state) {
        pre_states_.successors.add(state);
      }
    });
  }

  void add_tile(Index state) {
    decomposer_.next_operands(states_.rows[state], tile_);
    states_.successors.add(pre_states_.rows.intern(tile_));
  }

  void append_in_order(Layer& layer, std::vector<Node>& nodes) const {
    layer.by_order = layer.rows.ascending_rows();
    layer.position.resize(layer.rows.size());
    // One block for the formulas of all nodes.
    const auto storage = std::make_shared<std::vector<Formula>>();
    storage->reserve(layer.rows.member_count());
    for (Index node : layer.by_order) {
      const size_t start = storage->size();
      decomposer_.decode(layer.rows[node], *storage);
      layer.position[node] = nodes.size();
      nodes.push_back(
          {layer.kind, FormulaSet::sharing(storage, std::span(*storage).subspan(start))});
    }
  }

  static void move_arcs(Layer& from, const Layer& to, IndexLists& arcs) {
    const IndexLists successors = std::exchange(from.successors, {});
    for (Index node : from.by_order) {
      for (Index successor : successors[node]) arcs.add(to.position[successor]);
      arcs.end_list();
    }
  }

  static constexpr Index kNoParent = UINT32_MAX;

  Decomposer decomposer_;
  Layer pre_states_;
  Layer states_;
  std::vector<Index> last_parent_;  // By state; keeps a block that recurs from giving two arcs.
  Decomposer::Row tile_;
};

}  // namespace

Tableaux make_tableaux(const FormulaSet& formulas) {
  const Node root = PreState(formulas);
  return {root, {root}, Relation<Node>::empty()};
}

Tableaux do_tableaux(const Tableaux& t) { return do_tableaux_impl({}, t); }

Tableaux do_tableaux_impl(const NodeSet& done, const Tableaux& t) {
  const auto [nodes, arcs] = Expansion(t.nodes, done).run();
  return {t.root, nodes, t.rel + arcs};
}

std::pair<Tableaux, NodeSet> expand_node(const Node& node, const Tableaux& t) {
  const NodeSet successors = isAnd(node) ? tiles(node) : blocks(node);
  return {{t.root, t.nodes.unite(successors), t.rel + Relation<Node>::fan(node, successors)}, {}};
}

NodeSet blocks(const Node& pre_state) {
  if (!isOr(pre_state)) no_matching_case("Tableaux.blocks");
  return Closure::closure(pre_state.formulas).map(State);
}

NodeSet tiles(const Node& state) {
  if (!isAnd(state)) no_matching_case("Tableaux.tiles");
  return {PreState(state.formulas.filter(LTL::isX).map(LTL::chopX))};
}

}  // namespace Tableaux
