// The ways in which a walk can leave a pre-state, each with its reduced condition.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "conflict/branch_conditions.h"
#include "tableau/index_relation.h"

namespace Conflict {

enum class WalkKind { Liveness, Safety };

// A move to another pre-state, or the end of the path.
struct Exit {
  static constexpr Index kEnd = UINT32_MAX;

  Formula condition;
  Index target;  // A position among the nodes of the tableau, or kEnd.
};

// The exits for one walk, worked out once per pre-state when they are first asked for.
//
// The condition of a move is that a branch leading to its target is taken and no other branch of
// the pre-state; no move passes through a frontier state. The condition of the end is that of
// `live_condition_to_frontier` or `condition_to_frontier`.
class ExitTable {
 public:
  // `in_frontier` has a flag for every node. A state must not have more than one successor.
  ExitTable(const IndexRelation& arcs, BranchConditions& conditions, WalkKind kind,
            std::vector<char> in_frontier);

  // The exits whose condition is satisfiable, in the order of the path formulas that begin with
  // them. They last as long as the table.
  std::span<const Exit> exits(Index pre_state);

 private:
  // The successor states of a pre-state that lead to one target, and the disjunction of their
  // branch conditions.
  struct Bundle {
    Index target;
    BDD::Diagram taken;
  };

  // The targets of the bundles that lead nowhere.
  static constexpr Index kFrontier = Exit::kEnd - 1;
  static constexpr Index kNoSuccessor = Exit::kEnd - 2;

  std::vector<Exit> compute_exits(Index pre_state);
  std::vector<Bundle> bundles_of(Index pre_state);
  Index target_of(Index state) const;
  BDD::Diagram end_condition(const std::vector<Bundle>& bundles, const BDD::Diagram& any_taken);

  const IndexRelation& arcs_;
  BranchConditions& conditions_;
  BDD::Workspace& workspace_;
  const WalkKind kind_;
  const std::vector<char> in_frontier_;
  HashMap<Index, std::optional<std::vector<Exit>>> exits_;  // By pre-state.
};

}  // namespace Conflict
