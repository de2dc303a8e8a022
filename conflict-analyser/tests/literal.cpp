/*
 * Expands, prunes, prints and walks tableaux by rescanning whole sets and relations, with no state
 * kept between calls. In deletion_rules each rule works on what the previous one left, and
 * refine_tableaux repeats that pass until it changes nothing. closure and walk recurse over the
 * branches of a formula set and of a tableau.
 */
#include "literal.h"

#include "conflict/utils.h"
#include "tableau/construction.h"
#include "tableau/ltl.h"
#include "tableau/relation_algebra.h"
#include "tableau/set_aux.h"
#include "tableau/tableaux_dot.h"
#include "tableau/tags.h"

namespace literal {
namespace {

// A node that is not an And takes its predecessors with it, looked up in t because rest has lost
// the arcs. An And ends the cascade: in A -> O -> B, where only O is no And, deleting O deletes A
// but not B.
Tableau delete_one(const Node& node, const Tableau& t) {
  Tableau rest = {t.root, SetAux::remove(t.nodes, node), t.rel.filter([&](const auto& arc) {
                    return arc.first != node && arc.second != node;
                  })};
  return isAnd(node) ? rest : predecesors(t, node).fold(delete_one, rest);
}

Tableau delete_where(const Tableau& t, const std::function<bool(const Node&)>& is_doomed) {
  return t.nodes.filter(is_doomed).fold(delete_one, t);
}

Formula any_branch(const Tableau& t, const NodeSet& nodes) {
  return Utils::make_or(nodes.map([&](const Node& n) { return Conflict::branch_condition(t, n); }));
}

}  // namespace

Set<FormulaSet> closure(const FormulaSet& formulas) {
  const auto f = SetAux::pick(formulas.filter(std::not_fn(LTL::elementary)));
  if (!f) return {formulas};
  Set<FormulaSet> sets;
  for (const FormulaSet& branch : LTL::break_set(*f)) {
    sets = sets.unite(closure(SetAux::remove(formulas, *f).unite(branch)));
  }
  // f was taken out so that the recursion ends; each result holds it again beside its parts.
  return sets.map([&](const FormulaSet& set) { return SetAux::insert(set, *f); });
}

Tableau do_tableaux_impl(NodeSet done, Tableau t) {
  while (const auto node = SetAux::pick(t.nodes.difference(done))) {
    t = expand_node(*node, t).first;
    done = SetAux::insert(done, *node);
  }
  return t;
}

Tableau deletion_rules(Tableau t) {
  t = delete_where(t, Tableaux::inconsistent_node);
  // If the first rule deleted the root, the lookup finds nothing and the next step deletes every
  // node.
  const NodeSet reached = RelationAlgebra::closure(t.rel).lookupDom(t.root).value_or(NodeSet());
  t = delete_where(t, [&](const Node& node) { return !reached.contains(node); });
  t = delete_where(t, [&](const Node& node) { return isOr(node) && succesors(t, node).empty(); });
  // The tags stay fixed during the last deletion; what it changes in them waits for the next pass.
  std::map<Formula, Tableaux::TagMap> tags;
  for (Formula f : FormulaSet(formulas_in(t.nodes)).filter(LTL::isEventuality)) {
    tags[f] = compute_tag(t, f, init_tag(t, f));
  }
  return delete_where(t, [&](const Node& node) {
    return SetAux::some([&](Formula f) { return tags[f].at(node) == Tableaux::pinf; },
                        node.formulas.filter(LTL::isEventuality));
  });
}

Tableau refine_tableaux(Tableau t) {
  const Tableau next = literal::deletion_rules(t);
  return next == t ? t : literal::refine_tableaux(next);
}

std::string tab2dot(const Tableau& t) {
  const auto numbering = numberNodes(t);
  return DotLayout::digraph(t.nodes.map([&](const Node& n) { return renderNode(numbering, n); }),
                            renderArcs(numbering, t));
}

FormulaSet walk(const Tableau& t, const std::optional<NodeSet>& frontier, NodeSet visited,
                const Conflict::Path& path, const Node& node) {
  // visited is a copy, so it bars only nodes on the current path; another path may enter them
  // again.
  visited = SetAux::insert(visited, node);
  const NodeSet states = succesors(t, node), open = states.difference(frontier.value_or(NodeSet()));
  FormulaSet result =
      frontier ? Conflict::live_condition_to_frontier(t, path, open, states.difference(open))
               : Conflict::condition_to_frontier(t, path, states);
  if (Utils::isFalse(Conflict::buildPathFormula(path))) return result;
  const auto next = NodeSet::unions(open.map([&](const Node& s) { return succesors(t, s); }));
  for (const Node& target : next.difference(visited)) {
    const NodeSet through = open.intersection(predecesors(t, target));
    Conflict::Path longer = path;
    // With states a, b, c, c in the frontier and a target reached from a alone, the step demands
    // a's condition and neither b's nor c's.
    longer.push_back(
        LTL::And(any_branch(t, through), LTL::negate(any_branch(t, states.difference(through)))));
    result = result.unite(walk(t, frontier, visited, longer, target));
  }
  return result;
}

}  // namespace literal
