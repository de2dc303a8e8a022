/*
 * Works out how a walk can leave a pre-state, using decision diagrams for the conditions. The
 * successor states are grouped into one bundle per target, the bundles are combined into
 * conditions for the moves and the end, and the satisfiable ones are turned back into formulas and
 * sorted. Results are kept per pre-state and branch diagrams per state, so repeated requests cost
 * little.
 */
#include "exits.h"

#include <algorithm>

#include "path_formula.h"
#include "support/failure.h"

namespace Conflict {
namespace {

using BDD::Diagram;

// A formula that compares with those of other exits as every path formula through `exit` does. What
// follows the first step never matters, because no reduced condition contains an X.
Formula order_key(const Exit& exit) {
  if (exit.target == Exit::kEnd) return exit.condition;
  return after_steps({&exit.condition, 1}, LTL::TrueConst);
}

}  // namespace

ExitTable::ExitTable(const Tableaux::Tableaux& t, WalkKind kind, std::vector<char> in_frontier)
    : nodes_(t.nodes),
      arcs_(Tableaux::indexed_arcs(t)),
      kind_(kind),
      in_frontier_(std::move(in_frontier)),
      branch_diagrams_(t.nodes.size()) {}

std::span<const Exit> ExitTable::exits(Index pre_state) {
  auto& known = exits_[pre_state];
  // The optional tells "not computed yet" from "no exits", so an empty list is not computed again.
  if (!known) known = compute_exits(pre_state);
  return *known;
}

// "This bundle and no other" is "this bundle, and not two at once", so one pass over the bundles
// serves all moves.
std::vector<Exit> ExitTable::compute_exits(Index pre_state) {
  const std::vector<Bundle> bundles = bundles_of(pre_state);
  Diagram any_taken = Diagram::Zero(), two_taken = Diagram::Zero();
  for (const Bundle& bundle : bundles) {
    // Must precede the update of any_taken, or a bundle would clash with itself. For bundles p, q
    // and r, two_taken ends as p && q || (p || q) && r, which leaves p && !q && !r for the move of
    // p.
    two_taken = workspace_.either(two_taken, workspace_.both(any_taken, bundle.taken));
    any_taken = workspace_.either(any_taken, bundle.taken);
  }

  std::vector<Exit> found;
  const auto add = [&](const Diagram& condition, Index target) {
    if (condition != Diagram::Zero()) found.push_back({workspace_.formula(condition), target});
  };
  add(end_condition(bundles, any_taken), Exit::kEnd);
  for (const auto& [target, taken] : bundles) {
    // Targets that are not nodes allow no move, but their bundles still count in two_taken and so
    // restrict the other moves.
    if (target < nodes_.size()) add(workspace_.without(taken, two_taken), target);
  }
  std::ranges::sort(found, {}, order_key);
  return found;
}

// In ascending order of target, which puts the frontier last.
std::vector<ExitTable::Bundle> ExitTable::bundles_of(Index pre_state) {
  struct Branch {
    std::pair<Index, Identifier> target_and_condition;
    Index state;

    // The state is ignored: of several with the same target and condition, any one can supply the
    // diagram.
    bool operator==(const Branch& other) const {
      return target_and_condition == other.target_and_condition;
    }
  };
  std::vector<Branch> branches;
  for (Index state : arcs_->targets_of[pre_state]) {
    branches.push_back({{target_of(state), branch_diagram(state).identifier()}, state});
  }
  std::ranges::sort(branches, {}, &Branch::target_and_condition);
  branches.erase(std::unique(branches.begin(), branches.end()), branches.end());

  std::vector<Bundle> bundles;
  for (const auto& [key, state] : branches) {
    // Sorting has put equal targets side by side, so a change of target starts a new bundle.
    if (bundles.empty() || bundles.back().target != key.first) {
      bundles.push_back({key.first, branch_diagram(state)});
    } else {
      bundles.back().taken = workspace_.either(bundles.back().taken, branch_diagram(state));
    }
  }
  return bundles;
}

Index ExitTable::target_of(Index state) const {
  // Comes first, so the successors of a frontier state are not even looked at.
  if (in_frontier_[state]) return kFrontier;
  const std::span<const Index> next = arcs_->targets_of[state];
  if (next.size() > 1) internal_error("Conflict", "a state has several successors");
  return next.empty() ? kNoSuccessor : next.front();
}

const Diagram& ExitTable::branch_diagram(Index state) {
  auto& known = branch_diagrams_[state];
  if (!known) known = workspace_.conjunction_of_literals(nodes_[state].formulas);
  return *known;
}

Diagram ExitTable::end_condition(const std::vector<Bundle>& bundles, const Diagram& any_taken) {
  if (kind_ == WalkKind::Safety || bundles.empty()) {
    return workspace_.without(Diagram::One(), any_taken);
  }
  // Relies on the frontier being sorted last. With p leading to a node and q into the frontier,
  // the end is !q; without q it is p.
  const Bundle& last = bundles.back();
  return last.target == kFrontier ? workspace_.without(Diagram::One(), last.taken) : any_taken;
}

}  // namespace Conflict
