// The two walks over a refined tableau. Each follows every path of distinct pre-states from `node`,
// which was reached by `path` through the pre-states `visited`, and records at every pre-state the
// path formula of the steps so far and an end condition, unless that formula is False.
#pragma once

#include <memory>

#include "conflict/branch_conditions.h"
#include "conflict/exits.h"
#include "conflict/path_formula.h"
#include "tableau/tableaux.h"

namespace Conflict {

// Passes through no state of `frontier`, and ends paths as `live_condition_to_frontier` does.
FormulaSet compute_liveness_conditions(const Tableaux::Tableaux& t,
                                       const Tableaux::NodeSet& frontier,
                                       const Tableaux::NodeSet& visited, const Path& path,
                                       const Tableaux::Node& node);

// Ends paths as `condition_to_frontier` does.
FormulaSet compute_safety_conditions(const Tableaux::Tableaux& t, const Tableaux::NodeSet& visited,
                                     const Path& path, const Tableaux::Node& node);

// Does these walks, and shares its work on the branch conditions between them.
class Walker {
 public:
  explicit Walker(const Tableaux::Tableaux& t);

  FormulaSet walk(WalkKind kind, const Tableaux::NodeSet& frontier,
                  const Tableaux::NodeSet& visited, Path path, const Tableaux::Node& node);

 private:
  const Tableaux::Tableaux t_;
  const std::shared_ptr<const IndexRelation> arcs_;
  BranchConditions conditions_;
};

}  // namespace Conflict
