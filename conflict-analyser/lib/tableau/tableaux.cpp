/*
 * Answers queries about a tableau's nodes and arcs through its relation, and renders nodes and
 * whole tableaux as text.
 */
#include "tableau/tableaux.h"

#include <utility>

#include "tableau/formula_text.h"
#include "tableau/ltl.h"

namespace Tableaux {

bool inconsistent_node(const Node& node) { return LTL::inconsistent(node.formulas); }

// Formulas keep the order in which they are first met, so the result need not be sorted.
std::vector<Formula> formulas_in(const NodeSet& nodes) {
  std::vector<Formula> found;
  std::vector<char> seen;  // By formula id.
  for (const Node& node : nodes) {
    for (Formula formula : node.formulas) {
      // Ids index `seen` directly: meeting id 5 first grows it to 6 cleared flags.
      if (formula.id() >= seen.size()) seen.resize(formula.id() + 1);
      if (!std::exchange(seen[formula.id()], true)) found.push_back(formula);
    }
  }
  return found;
}

NodeSet succesors(const Tableaux& t, const Node& node) {
  return t.rel.lookupDom(node).value_or(NodeSet());
}

NodeSet predecesors(const Tableaux& t, const Node& node) {
  return t.rel.lookupRan(node).value_or(NodeSet());
}

NodeSet frontier(const Tableaux& t) { return t.nodes.difference(t.rel.dom()); }

// Both ends of every arc must be in `t.nodes`, or `indexed_by` calls `missing_value`.
std::shared_ptr<const IndexRelation> indexed_arcs(const Tableaux& t) {
  return t.rel.indexed_by(t.nodes, t.nodes);
}

std::string show(const Node& node) {
  return (isAnd(node) ? "<State " : "<PreState ") + show_list(node.formulas) + ">";
}

std::string show(const Tableaux& t, int precedence) {
  return show_record("Tableaux",
                     {{"root", show(t.root)}, {"nodes", show(t.nodes)}, {"rel", show(t.rel)}},
                     precedence);
}

}  // namespace Tableaux
