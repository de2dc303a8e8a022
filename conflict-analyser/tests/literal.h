// The algorithms as they are defined, slow and plain. The tests compare the fast ones with them.
#pragma once

#include "conflict/path_formula.h"
#include "tableau/tableaux.h"

namespace literal {

using Tableau = Tableaux::Tableaux;
using Tableaux::Node;
using Tableaux::NodeSet;

Set<FormulaSet> closure(const FormulaSet& formulas);
Tableau do_tableaux_impl(NodeSet done, Tableau t);
Tableau deletion_rules(Tableau t);
Tableau refine_tableaux(Tableau t);
std::string tab2dot(const Tableau& t);

// The liveness walk, or without a frontier the safety walk.
FormulaSet walk(const Tableau& t, const std::optional<NodeSet>& frontier, NodeSet visited,
                const Conflict::Path& path, const Node& node);

}  // namespace literal
