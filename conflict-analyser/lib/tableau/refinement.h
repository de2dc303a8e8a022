// Deleting the nodes of a tableau that lie on no satisfying run. The root field never changes.
#pragma once

#include "tableau/tableaux.h"

namespace Tableaux {

// What is left when `deletion_rules` deletes nothing more: either no node at all, or a graph in
// which everything is reachable from the root.
Tableaux refine_tableaux(const Tableaux& t);

// One round of the four rules below, in their order.
Tableaux deletion_rules(const Tableaux& t);

// Each rule first chooses its nodes and then deletes them, so a node that becomes deletable on the
// way stays for the next round. They choose: the inconsistent nodes; those not reachable from the
// root (all, if the root lies on no arc); the pre-states without successors; the nodes that hold an
// eventuality which cannot be fulfilled from them.
Tableaux delete_inconsistent(const Tableaux& t);
Tableaux delete_unreachable(const Tableaux& t);
Tableaux delete_or(const Tableaux& t);
Tableaux delete_non_event(const Tableaux& t);

// A node goes together with its arcs, and a pre-state takes its predecessors with it.
Tableaux delete_node(const Node& node, const Tableaux& t);
Tableaux delete_nodes(const NodeSet& nodes, const Tableaux& t);

}  // namespace Tableaux
