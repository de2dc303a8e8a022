#include "conflict/exits.h"

#include <algorithm>

#include "conflict/path_formula.h"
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

ExitTable::ExitTable(const IndexRelation& arcs, BranchConditions& conditions, WalkKind kind,
                     std::vector<char> in_frontier)
    : arcs_(arcs),
      conditions_(conditions),
      workspace_(conditions.workspace()),
      kind_(kind),
      in_frontier_(std::move(in_frontier)) {}

std::span<const Exit> ExitTable::exits(Index pre_state) {
  auto& known = exits_[pre_state];
  if (!known) known = compute_exits(pre_state);
  return *known;
}

// "This bundle and no other" is "this bundle, and not two at once", so one pass over the bundles
// serves all moves.
std::vector<Exit> ExitTable::compute_exits(Index pre_state) {
  const std::vector<Bundle> bundles = bundles_of(pre_state);
  Diagram any_taken = Diagram::Zero(), two_taken = Diagram::Zero();
  for (const Bundle& bundle : bundles) {
    two_taken = workspace_.either(two_taken, workspace_.both(any_taken, bundle.taken));
    any_taken = workspace_.either(any_taken, bundle.taken);
  }

  std::vector<Exit> found;
  const auto add = [&](const Diagram& condition, Index target) {
    if (condition != Diagram::Zero()) found.push_back({workspace_.formula(condition), target});
  };
  add(end_condition(bundles, any_taken), Exit::kEnd);
  for (const auto& [target, taken] : bundles) {
    if (target < kNoSuccessor) add(workspace_.without(taken, two_taken), target);
  }
  std::ranges::sort(found, {}, order_key);
  return found;
}

// In ascending order of target, which puts the frontier last.
std::vector<ExitTable::Bundle> ExitTable::bundles_of(Index pre_state) {
  std::vector<std::pair<Index, Index>> found;
  for (Index state : arcs_.targets_of[pre_state]) {
    found.emplace_back(target_of(state), conditions_.number_of(state));
  }
  const Set branches(std::move(found));

  std::vector<Bundle> bundles;
  std::vector<Index> numbers;
  for (size_t i = 0; i < branches.size(); ++i) {
    const auto [target, number] = branches[i];
    numbers.push_back(number);
    if (i + 1 < branches.size() && branches[i + 1].first == target) continue;
    bundles.push_back({target, conditions_.any_of(numbers)});
    numbers.clear();
  }
  return bundles;
}

Index ExitTable::target_of(Index state) const {
  if (in_frontier_[state]) return kFrontier;
  const std::span<const Index> next = arcs_.targets_of[state];
  if (next.size() > 1) internal_error("Conflict", "a state has several successors");
  return next.empty() ? kNoSuccessor : next.front();
}

Diagram ExitTable::end_condition(const std::vector<Bundle>& bundles, const Diagram& any_taken) {
  if (kind_ == WalkKind::Safety || bundles.empty()) {
    return workspace_.without(Diagram::One(), any_taken);
  }
  const Bundle& last = bundles.back();
  return last.target == kFrontier ? workspace_.without(Diagram::One(), last.taken) : any_taken;
}

}  // namespace Conflict
