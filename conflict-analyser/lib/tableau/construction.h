// Building the raw tableau of a formula set.
#pragma once

#include <utility>

#include "tableau/tableaux.h"

namespace Tableaux {

// The tableau whose only node, its root, is the pre-state of `formulas`.
Tableaux make_tableaux(const FormulaSet& formulas);

// Expands every node of `t` and every node that arises from them.
Tableaux do_tableaux(const Tableaux& t);

// The same, but the nodes of `done` count as expanded already.
Tableaux do_tableaux_impl(const NodeSet& done, const Tableaux& t);

// One step: `t` with the successors of `node` and the arcs to them, and the further nodes that
// count as expanded after it (none).
std::pair<Tableaux, NodeSet> expand_node(const Node& node, const Tableaux& t);

// The successors of a pre-state: one state per set of its closure.
NodeSet blocks(const Node& pre_state);

// The one successor of a state: the pre-state of the operands of its next-time formulas.
NodeSet tiles(const Node& state);

}  // namespace Tableaux
