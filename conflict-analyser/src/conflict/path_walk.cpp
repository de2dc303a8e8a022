#include "conflict/path_walk.h"

#include <algorithm>
#include <set>
#include <utility>

#include "conflict/bdd.h"
#include "conflict/utils.h"

namespace Conflict {
namespace {

using Tableaux::Node;
using Tableaux::NodeSet;

// For each of `nodes`, whether it is one of `members`.
std::vector<char> membership(const NodeSet& nodes, const NodeSet& members) {
  std::vector<char> flags;
  const Node* member = members.begin();
  for (const Node& node : nodes) {
    while (member != members.end() && *member < node) ++member;
    flags.push_back(member != members.end() && *member == node);
  }
  return flags;
}

// A depth-first enumeration of the simple paths that reach an end.
//
// There can be exponentially many paths that never do. So a pre-state from which no end could be
// reached stays blocked, until a pre-state that stood in its way leaves the path having led to an
// end. The time between two results is then at most linear in the size of the graph.
class PathEnumeration {
 public:
  PathEnumeration(ExitTable& table, std::vector<char> visited, Path steps)
      : table_(table),
        on_path_(std::move(visited)),
        blocked_(on_path_.size(), false),
        steps_(std::move(steps)) {}

  // The path formulas, in ascending order.
  std::vector<Formula> run(Index start) && {
    enter(start);
    while (!visits_.empty()) {
      Visit& visit = visits_.back();
      if (visit.next_exit == visit.exits.size()) {
        leave();
      } else {
        take(visit.exits[visit.next_exit++]);
      }
    }
    return std::move(formulas_);
  }

 private:
  struct Visit {
    Index pre_state;
    std::span<const Exit> exits;
    size_t next_exit;
    size_t formulas_before;
  };

  void take(const Exit& exit) {
    if (exit.target == Exit::kEnd) {
      formulas_.push_back(after_steps(steps_, exit.condition));
    } else if (!on_path_[exit.target] && !blocked_[exit.target]) {
      steps_.push_back(exit.condition);
      enter(exit.target);
    }
  }

  void enter(Index pre_state) {
    on_path_[pre_state] = true;
    visits_.push_back({pre_state, table_.exits(pre_state), 0, formulas_.size()});
  }

  void leave() {
    const Visit visit = visits_.back();
    visits_.pop_back();
    if (!visits_.empty()) steps_.pop_back();
    on_path_[visit.pre_state] = false;
    formulas_.size() > visit.formulas_before ? unblock(visit.pre_state) : block(visit);
  }

  void block(const Visit& visit) {
    blocked_[visit.pre_state] = true;
    for (const Exit& exit : visit.exits) waiting_for_[exit.target].insert(visit.pre_state);
  }

  void unblock(Index pre_state) {
    if (waiting_for_.find(pre_state) == nullptr) return;
    for (std::vector<Index> freed = {pre_state}; !freed.empty();) {
      const std::set<Index> waiting = std::exchange(waiting_for_[freed.back()], {});
      freed.pop_back();
      for (Index other : waiting) {
        if (std::exchange(blocked_[other], false)) freed.push_back(other);
      }
    }
  }

  ExitTable& table_;
  std::vector<char> on_path_;
  std::vector<char> blocked_;
  HashMap<Index, std::set<Index>> waiting_for_;  // The blocked pre-states with a move to each.
  std::vector<Visit> visits_;
  Path steps_;  // Reduced.
  std::vector<Formula> formulas_;
};

}  // namespace

Walker::Walker(const Tableaux::Tableaux& t)
    : t_(t), arcs_(Tableaux::indexed_arcs(t)), conditions_(t.nodes) {}

FormulaSet Walker::walk(WalkKind kind, const NodeSet& frontier, const NodeSet& visited, Path path,
                        const Node& node) {
  const auto start = t_.nodes.index_of(node);
  if (!start) return condition_to_frontier(t_, path, {});
  for (Formula& step : path) step = BDD::reduce_formula(step);
  if (std::ranges::any_of(path, Utils::isFalse)) return {};
  ExitTable table(*arcs_, conditions_, kind, membership(t_.nodes, frontier));
  return FormulaSet(
      PathEnumeration(table, membership(t_.nodes, visited), std::move(path)).run(*start));
}

FormulaSet compute_liveness_conditions(const Tableaux::Tableaux& t, const NodeSet& frontier,
                                       const NodeSet& visited, const Path& path, const Node& node) {
  return Walker(t).walk(WalkKind::Liveness, frontier, visited, path, node);
}

FormulaSet compute_safety_conditions(const Tableaux::Tableaux& t, const NodeSet& visited,
                                     const Path& path, const Node& node) {
  return Walker(t).walk(WalkKind::Safety, {}, visited, path, node);
}

}  // namespace Conflict
