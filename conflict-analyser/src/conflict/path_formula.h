// From tableau nodes to conditions, and from a list of conditions to a formula about a run.
#pragma once

#include <span>
#include <vector>

#include "tableau/tableaux.h"

namespace Conflict {

// Propositional conditions; the k-th constrains the k-th state of a run.
using Path = std::vector<Formula>;

// The conjunction of the literals of a node.
Formula branch_condition(const Tableaux::Tableaux& t, const Tableaux::Node& node);

// c1 && X (c2 && X (... cn)) with every condition reduced; False if one of them is unsatisfiable.
Formula buildPathFormula(const Path& conditions);

// step1 && X (step2 && X (... rest)), with nothing reduced.
Formula after_steps(std::span<const Formula> steps, Formula rest);

// The path formula of `path` and one more condition, or nothing if it is False. For a liveness walk
// the condition is that no branch into the frontier is taken or, if there is none, that one of the
// others is. For the safety walk it is that none of the branches is taken.
FormulaSet live_condition_to_frontier(const Tableaux::Tableaux& t, const Path& path,
                                      const Tableaux::NodeSet& other_states,
                                      const Tableaux::NodeSet& frontier_states);
FormulaSet condition_to_frontier(const Tableaux::Tableaux& t, const Path& path,
                                 const Tableaux::NodeSet& states);

}  // namespace Conflict
