#include "tableau/refinement.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "tableau/tags.h"

namespace Tableaux {
namespace {

// A tableau from which nodes are being deleted. Deletion only clears a flag; the arcs stay shared
// with the original until `result` builds the smaller tableau.
class Pruning {
 public:
  explicit Pruning(const Tableaux& t)
      : t_(t), arcs_(indexed_arcs(t)), present_(t.nodes.size(), true), size_(t.nodes.size()) {
    for (Index node = 0; node < size_; ++node) {
      successor_count_.push_back(arcs_->targets_of[node].size());
      note_if_dead_end(node);
    }
  }

  // The tagger refers to this object's own members, so a copy or a move would leave it pointing
  // at the original.
  Pruning(const Pruning&) = delete;
  Pruning& operator=(const Pruning&) = delete;

  size_t size() const { return size_; }
  bool has_dead_ends() const { return !dead_ends_.empty(); }

  void delete_nodes(std::vector<Index> doomed) {
    while (!doomed.empty()) {
      const Index node = doomed.back();
      doomed.pop_back();
      if (!std::exchange(present_[node], false)) continue;
      --size_;
      const bool takes_predecessors = isOr(t_.nodes[node]);
      for (Index before : arcs_->sources_of[node]) {
        --successor_count_[before];
        takes_predecessors ? doomed.push_back(before) : note_if_dead_end(before);
      }
    }
  }

  void delete_inconsistent() {
    delete_where([&](Index node) { return inconsistent_node(t_.nodes[node]); });
  }

  void delete_unreachable() {
    const std::vector<char> reached = reachable_nodes();
    delete_where([&](Index node) { return !reached[node]; });
  }

  void delete_or() { delete_nodes(std::exchange(dead_ends_, {})); }

  void delete_non_event() {
    if (!tagger_) tagger_.emplace(t_.nodes, *arcs_, present_);
    std::vector<Index> doomed;
    for (Formula eventuality : tagger_->eventualities()) {
      const std::vector<Tag> tags = tagger_->tags(eventuality);
      for (Index node : tagger_->holders(eventuality)) {
        if (present_[node] && tags[node] == pinf) doomed.push_back(node);
      }
    }
    delete_nodes(std::move(doomed));
  }

  Tableaux result() const {
    if (size_ == t_.nodes.size()) return t_;
    std::vector<Node> kept;
    std::vector<Index> new_position(present_.size());
    for_each_present([&](Index node) {
      new_position[node] = kept.size();
      kept.push_back(t_.nodes[node]);
    });
    IndexLists arcs;
    for_each_present([&](Index node) {
      for (Index next : arcs_->targets_of[node]) {
        if (present_[next]) arcs.add(new_position[next]);
      }
      arcs.end_list();
    });
    const NodeSet nodes = NodeSet::from_ascending(std::move(kept));
    return {t_.root, nodes, Relation<Node>(nodes, nodes, std::move(arcs))};
  }

 private:
  template <class Visit>
  void for_each_present(Visit visit) const {
    for (Index node = 0; node < present_.size(); ++node) {
      if (present_[node]) visit(node);
    }
  }

  template <class Predicate>
  void delete_where(Predicate is_doomed) {
    std::vector<Index> doomed;
    for_each_present([&](Index node) {
      if (is_doomed(node)) doomed.push_back(node);
    });
    delete_nodes(std::move(doomed));
  }

  void note_if_dead_end(Index node) {
    if (successor_count_[node] == 0 && isOr(t_.nodes[node])) dead_ends_.push_back(node);
  }

  bool lies_on_arc(Index node) const {
    const auto is_present = [&](Index other) { return present_[other]; };
    return present_[node] &&
           (successor_count_[node] > 0 || std::ranges::any_of(arcs_->sources_of[node], is_present));
  }

  std::vector<char> reachable_nodes() const {
    std::vector<char> reached(present_.size(), false);
    const auto root = t_.nodes.index_of(t_.root);
    if (!root || !lies_on_arc(*root)) return reached;
    reached[*root] = true;
    for (std::vector<Index> open = {*root}; !open.empty();) {
      const Index node = open.back();
      open.pop_back();
      for (Index next : arcs_->targets_of[node]) {
        if (present_[next] && !std::exchange(reached[next], true)) open.push_back(next);
      }
    }
    return reached;
  }

  const Tableaux& t_;
  const std::shared_ptr<const IndexRelation> arcs_;
  std::vector<char> present_;
  size_t size_;
  std::vector<Index> successor_count_;
  std::vector<Index> dead_ends_;  // Pre-states left without successors since the last `delete_or`.
  std::optional<Tagger> tagger_;  // Made late, when fewer nodes are left to index.
};

Tableaux apply_rules(const Tableaux& t, std::initializer_list<void (Pruning::*)()> rules) {
  Pruning pruning(t);
  for (const auto rule : rules) (pruning.*rule)();
  return pruning.result();
}

}  // namespace

// A node that one rule would delete stays deletable whatever else goes, so the order of the rules
// does not change what is left in the end. Running the cheaper rules to exhaustion saves the rounds
// in which a long dead branch would otherwise lose one step at a time.
Tableaux refine_tableaux(const Tableaux& t) {
  Pruning pruning(t);
  pruning.delete_inconsistent();
  for (;;) {
    while (pruning.has_dead_ends()) pruning.delete_or();
    const size_t size_before = pruning.size();
    pruning.delete_unreachable();
    if (pruning.size() == size_before) pruning.delete_non_event();
    if (pruning.size() == size_before) return pruning.result();
  }
}

Tableaux deletion_rules(const Tableaux& t) {
  return apply_rules(t, {&Pruning::delete_inconsistent, &Pruning::delete_unreachable,
                         &Pruning::delete_or, &Pruning::delete_non_event});
}

Tableaux delete_inconsistent(const Tableaux& t) {
  return apply_rules(t, {&Pruning::delete_inconsistent});
}

Tableaux delete_unreachable(const Tableaux& t) {
  return apply_rules(t, {&Pruning::delete_unreachable});
}

Tableaux delete_or(const Tableaux& t) { return apply_rules(t, {&Pruning::delete_or}); }

Tableaux delete_non_event(const Tableaux& t) {
  return apply_rules(t, {&Pruning::delete_non_event});
}

Tableaux delete_node(const Node& node, const Tableaux& t) { return delete_nodes({node}, t); }

Tableaux delete_nodes(const NodeSet& nodes, const Tableaux& t) {
  std::vector<Index> doomed;
  for (const Node& node : nodes) {
    if (const auto position = t.nodes.index_of(node)) doomed.push_back(*position);
  }
  Pruning pruning(t);
  pruning.delete_nodes(std::move(doomed));
  return pruning.result();
}

}  // namespace Tableaux
