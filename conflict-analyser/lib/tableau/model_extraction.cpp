/*
 * Extracts a model from a tableau by unrolling it into fragments and gluing these together. The
 * main loop takes a node without outgoing arcs, finds its state in the tableau, and either merges
 * the node with the one recorded for that state or pastes a new fragment onto it. A fragment
 * chains one dag per eventuality that is still pending, or is a single step if there are none.
 * Dags and steps are small tableaux first and become models when their states are numbered.
 * Numbers must stay apart between fragments, since pasting tells nodes apart by them.
 */
#include "tableau/model_extraction.h"

#include <algorithm>
#include <optional>

#include "support/failure.h"
#include "tableau/formula_text.h"
#include "tableau/ltl.h"
#include "tableau/relation_algebra.h"
#include "tableau/set_aux.h"

namespace Tableaux {
namespace {

template <class T>
T present(const std::optional<T>& value, std::string_view operation) {
  if (!value) missing_value(operation);
  return *value;
}

// A number above those of all nodes of `m`.
int64_t unused_number(const Model::Model& m) {
  // Nodes are ordered by number first, so the last one has the largest.
  return m.nodes.empty() ? 0 : m.nodes[m.nodes.size() - 1].id + 1;
}

// Whether the state holds every formula that it requires of the next state, so that it may be
// followed by itself.
bool may_follow_itself(const Tableaux& t, const Node& state) {
  // A state {p, X p} with the successor {p} passes; {q, X p} with the same successor does not.
  return SetAux::all(
      [&](const Node& next) { return next.formulas.difference(state.formulas).empty(); },
      succesors(t, state));
}

// Of the candidates that have a tag, the smallest with the least tag.
Node least_tagged(const NodeSet& candidates, const TagMap& tags, std::string_view operation) {
  const NodeSet tagged = candidates.filter([&](const Node& node) { return tags.contains(node); });
  if (tagged.empty()) internal_error(operation, "empty list");
  // min_element returns the first of equal elements, which in an ascending set is the smallest
  // node.
  return *std::ranges::min_element(tagged, {}, [&](const Node& node) { return tags.at(node); });
}

Tableaux with_arcs(const Tableaux& d, const Node& source, const NodeSet& targets) {
  return {d.root, d.nodes.unite(targets), d.rel + Relation<Node>::fan(source, targets)};
}

std::vector<Model::Node> frontier_list(const Model::Model& m) {
  const Set<Model::Node> nodes = Model::frontier(m);
  return {nodes.begin(), nodes.end()};
}

}  // namespace

Model::Model model(const Tableaux& t) {
  const Node start = present(SetAux::pick(succesors(t, t.root)), "Tableaux.model");
  const Model::Model first = frag(0, t, start);
  return build_model(Model::size(first), {{start, first.root}}, frontier_list(first), t, first);
}

// `built` pairs each unrolled state with its model node, and `open` holds the frontier nodes still
// to be treated. A state is unrolled at most once and every other turn removes an open node, so a
// finite tableau brings the loop to an end.
Model::Model build_model(int64_t k, BuiltStates built, std::vector<Model::Node> open,
                         const Tableaux& t, Model::Model m) {
  while (!open.empty()) {
    const Model::Node node = open.front();
    const Node state = find_and(t, node);
    const auto* known = std::ranges::find(built, state, &BuiltStates::value_type::first);
    if (known != built.end()) {
      // The recorded node is the one that stays: later frontier nodes and the root may name it.
      m = Model::identify(m, {known->second, node});
      open.erase(open.begin());
    } else {
      // Past the largest number in use, so that no two nodes share a number.
      const int64_t start = std::max(k + 1, unused_number(m));
      const Model::Model fragment = frag(start, t, state);
      m = Model::paste(m, node, fragment, fragment.root);
      k = start + Model::size(fragment);
      // The paste keeps `node` and drops the root of the fragment, so `node` is what must be
      // recorded.
      built = SetAux::insert(built, {state, node});
      // `node` may have gained arcs and the fragment brings its own ends, so the old list is out
      // of date. If the fragment was a single node, `node` is still open and is next merged with
      // itself, which closes the loop.
      open = frontier_list(m);
    }
  }
  return m;
}

Model::Model frag(int64_t k, const Tableaux& t, const Node& state) {
  if (!isAnd(state)) no_matching_case("Tableaux.frag");
  const FormulaSet eventualities = state.formulas.filter(LTL::isEventuality);
  if (eventualities.empty()) return tab_to_model(k, build_frag_noeven(t, state));
  const Model::Model first = tab_to_model(k, dag(t, state, eventualities[0]));
  const Model::Model fragment =
      build_frag(k + Model::size(first), t, std::span(eventualities).subspan(1), first);
  // A state that fulfils its eventualities itself gets a fragment of one node, which the model
  // closes with an arc to itself: unless the state may follow itself, it takes one step first.
  if (!Model::frontier(fragment).contains(fragment.root) || may_follow_itself(t, state)) {
    return fragment;
  }
  // Both roots carry the formulas of `state`, as the paste requires.
  const Model::Model step = tab_to_model(unused_number(fragment), build_frag_noeven(t, state));
  return Model::paste(fragment, fragment.root, step, step.root);
}

// Extends `m` for each eventuality in turn, at one end only; the other ends stay open for
// build_model. `k` must be above the numbers used in `m`.
Model::Model build_frag(int64_t k, const Tableaux& t, std::span<const Formula> eventualities,
                        Model::Model m) {
  for (Formula eventuality : eventualities) {
    m = Model::identifyFrontier(m);
    const Model::Node end = present(SetAux::pick(Model::frontier(m)), "Tableaux.build_frag");
    const Node state = find_and(t, end);
    // An eventuality that is not carried into `state` was fulfilled on the way to it.
    if (!state.formulas.contains(eventuality)) continue;
    const Model::Model next = tab_to_model(k, dag(t, state, eventuality));
    m = Model::paste(m, end, next, next.root);
    // The root of `next` vanishes in the paste, but its number still counts as used: three nodes
    // from k = 4 take 4 to 6, and the next dag starts at 7.
    k += Model::size(next);
  }
  return m;
}

Tableaux build_frag_noeven(const Tableaux& t, const Node& state) {
  constexpr std::string_view kOperation = "Tableaux.build_frag_noeven";
  if (!isAnd(state)) no_matching_case(kOperation);
  const NodeSet next = succesors(t, state);
  // One successor is picked for each node of `next`, which completes one step from state to state.
  const NodeSet chosen = next.map(
      [&](const Node& node) { return present(SetAux::pick(succesors(t, node)), kOperation); });
  Tableaux fragment = with_arcs(init_dag(state), state, next);
  for (const Node& node : next) {
    // A node is also linked to picks made for others if they are its successors too. With
    // successors {a, b} and {b, c} and the picks a and b, the first node gets both and the second
    // gets b.
    fragment = with_arcs(fragment, node, chosen.intersection(succesors(t, node)));
  }
  return fragment;
}

Tableaux dag(const Tableaux& t, const Node& state, Formula eventuality) {
  if (!isAnd(state)) {
    throw Failure("dag called with PreState : " + show(state) +
                  "and formula f : " + show(eventuality));
  }
  if (!LTL::isEventuality(eventuality)) no_matching_case("Tableaux.dag");
  return build_dag(t, tagmap(t, eventuality), init_dag(state));
}

Tableaux init_dag(const Node& node) { return {node, {node}, Relation<Node>::empty()}; }

// Grows `d` from its ends until one of them is a state with tag 0. If the starting state already
// is one, `d` comes back unchanged as a single node.
Tableaux build_dag(const Tableaux& t, const TagMap& tags, Tableaux d) {
  constexpr std::string_view kOperation = "Tableaux.build_dag";
  const auto fulfils = [&](const Node& node) { return tag_of(tags, node) == 0 && isAnd(node); };
  for (;;) {
    const NodeSet ends = frontier(d);
    if (!ends.filter(fulfils).empty()) return d;
    const Node end = least_tagged(ends, tags, kOperation);
    // Without this check a state with no successors would add nothing to `d`, and the loop would
    // choose it again for ever.
    if (isAnd(end) && !t.rel.memberDom(end)) {
      internal_error(kOperation, "the state " + show(end) + " has no successor");
    }
    d = treat_dag_node(t, tags, d, end);
  }
}

Tableaux treat_dag_node(const Tableaux& t, const TagMap& tags, const Tableaux& d,
                        const Node& node) {
  const NodeSet next = succesors(t, node);
  // A state keeps all its successors, while any other node is a choice, of which the least tagged
  // alternative is followed.
  if (isAnd(node)) return with_arcs(d, node, next);
  return with_arcs(d, node, {least_tagged(next, tags, "Tableaux.treat_dag_node")});
}

Model::Model tab_to_model(int64_t k, const Tableaux& t) {
  using namespace RelationAlgebra;
  const NodeSet states = t.nodes.filter(isAnd);
  const auto numbered = [&](const Node& state) {
    const auto position = states.index_of(state);
    if (!position) missing_value("Tableaux.tab_to_model");
    return Model::Node{k + *position, state.formulas};
  };
  // Two arcs of the tableau, from a state over an intermediate node to a state, become one arc of
  // the model. Composition also pairs intermediate nodes with each other, hence the restriction on
  // both sides.
  const auto steps = restrict_targets(restrict_sources(states, compose(t.rel, t.rel)), states);
  // States are numbered without gaps in set order: three states with k = 5 get 5, 6 and 7. The
  // root must itself be a state.
  return {numbered(t.root), states.map(numbered), steps.map(numbered)};
}

Node find_and(const Tableaux& t, const Model::Node& node) {
  // The lookup relies on the complete label, so it has to happen before a model is flattened to
  // its literals.
  Node state = State(node.formulas);
  if (!t.nodes.contains(state)) missing_value("Tableaux.find_and");
  return state;
}

}  // namespace Tableaux
