#include "tableau/tableaux.h"

#include "tableau/formula_text.h"
#include "tableau/ltl.h"

namespace Tableaux {

bool inconsistent_node(const Node& node) { return LTL::inconsistent(node.formulas); }

NodeSet succesors(const Tableaux& t, const Node& node) {
  return t.rel.lookupDom(node).value_or(NodeSet());
}

NodeSet predecesors(const Tableaux& t, const Node& node) {
  return t.rel.lookupRan(node).value_or(NodeSet());
}

NodeSet frontier(const Tableaux& t) { return t.nodes.difference(t.rel.dom()); }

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
