/*
 * Computes how far the nodes of a tableau are from fulfilling an eventuality, in two ways that
 * must agree. `init_tag`, `new_tag`, `evolve_tag` and `compute_tag` sweep over a map until a pass
 * changes nothing. `Tagger` gets the same numbers from a queue of turns, using node positions and
 * predecessor lists; `tagmap` runs it and puts the results into a map keyed by node. A change to
 * `passes_on` or to the visiting order must be matched in `taggable_nodes` or `Tagger::tags`.
 */
#include "tableau/tags.h"

#include <algorithm>
#include <queue>

#include "support/failure.h"
#include "tableau/ltl.h"

namespace Tableaux {
namespace {

void require_eventuality(Formula formula, std::string_view operation) {
  if (!LTL::isEventuality(formula)) no_matching_case(operation);
}

// Whether `node` may take a tag from its successors.
bool passes_on(const Node& node, Formula eventuality) {
  if (!node.formulas.contains(eventuality)) return false;
  if (isOr(node)) return true;
  // For a U b the first operand is a, which a state must hold while it waits for b. For F b it is
  // b itself, and a state that holds it waits no longer.
  const bool holds_first = node.formulas.contains(eventuality.first());
  return eventuality.is(LTL::Kind::U) ? holds_first : !holds_first;
}

// Only states count as steps: a waiting pre-state that leads to a state with b gets 0 + 0 = 0, and
// a waiting state before that pre-state gets 1 + 0 = 1.
Tag own_share(const Node& node) { return isAnd(node) ? 1 : 0; }

}  // namespace

Tag tag_of(const TagMap& tags, const Node& node) {
  const auto entry = tags.find(node);
  if (entry == tags.end()) missing_value("Tableaux.tag_of");
  return entry->second;
}

TagMap init_tag(const Tableaux& t, Formula eventuality) {
  require_eventuality(eventuality, "Tableaux.init_tag");
  TagMap tags;
  for (const Node& node : t.nodes) {
    const bool fulfils = node.formulas.contains(LTL::fulfilment(eventuality));
    tags.emplace_hint(tags.end(), node, fulfils ? 0 : pinf);
  }
  return tags;
}

TagMap new_tag(const Tableaux& t, Formula eventuality, TagMap tags, const Node& node) {
  require_eventuality(eventuality, "Tableaux.new_tag");
  // A finite tag is kept even if a successor has a smaller one by now, so the tags depend on the
  // order of visits.
  if (!passes_on(node, eventuality) || tag_of(tags, node) != pinf) return tags;
  Tag least = pinf;
  for (const Node& successor : succesors(t, node)) least = std::min(least, tag_of(tags, successor));
  // Without this test a state would get `pinf` + 1, which differs from `pinf` and would pass for a
  // finite tag. A node without successors also stops here.
  if (least < pinf) tags[node] = own_share(node) + least;
  return tags;
}

TagMap evolve_tag(const Tableaux& t, Formula eventuality, TagMap tags) {
  // Loops over a copy, because `tags` is moved away and replaced in the body. Later nodes already
  // see tags set earlier in the same pass.
  for (const auto& entry : TagMap(tags)) {
    tags = new_tag(t, eventuality, std::move(tags), entry.first);
  }
  return tags;
}

TagMap compute_tag(const Tableaux& t, Formula eventuality, TagMap tags) {
  // Ends because a pass that changes something turns at least one `pinf` into a finite tag, and
  // none ever turns back.
  for (;;) {
    TagMap next = evolve_tag(t, eventuality, tags);
    if (next == tags) return tags;
    tags = std::move(next);
  }
}

TagMap tagmap(const Tableaux& t, Formula eventuality) {
  TagMap result = init_tag(t, eventuality);
  const auto arcs = indexed_arcs(t);
  const std::vector<char> everything(t.nodes.size(), true);
  const std::vector<Tag> tags = Tagger(t.nodes, *arcs, everything).tags(eventuality);
  auto tag = tags.begin();
  // Pairs by order alone: the map and the vector both follow the ascending order of the nodes.
  for (auto& entry : result) entry.second = *tag++;
  return result;
}

bool check_eventuality(const Tableaux& t, const Node& node, Formula eventuality) {
  return tag_of(tagmap(t, eventuality), node) != pinf;
}

Tagger::Tagger(const NodeSet& nodes, const IndexRelation& arcs, const std::vector<char>& present)
    : nodes_(nodes), arcs_(arcs), present_(present) {
  for (Index node = 0; node < nodes.size(); ++node) {
    // Nodes cleared later stay in these lists, hence the tests of `present_` further down. A flag
    // set later would find its node missing from them.
    if (!present[node]) continue;
    for (Formula formula : nodes[node].formulas) holders_[formula].push_back(node);
  }
}

std::vector<Formula> Tagger::eventualities() const {
  std::vector<Formula> found;
  for (const auto& entry : holders_) {
    if (LTL::isEventuality(entry.first)) found.push_back(entry.first);
  }
  return found;
}

std::span<const Index> Tagger::holders(Formula formula) const {
  const auto* nodes = holders_.find(formula);
  return nodes != nullptr ? *nodes : std::span<const Index>();
}

// The nodes that start at `pinf` and may take a tag from their successors.
std::vector<char> Tagger::taggable_nodes(Formula eventuality) const {
  const bool is_until = eventuality.is(LTL::Kind::U);
  // `waits` starts true for F and false for U, where only the holders of the first operand wait.
  std::vector<char> taggable(nodes_.size(), false), waits(nodes_.size(), !is_until);
  for (Index node : holders(eventuality.first())) waits[node] = true;
  for (Index node : holders(eventuality)) {
    taggable[node] = present_[node] && (waits[node] || isOr(nodes_[node]));
  }
  // Has to come last: these nodes start at 0, and the loop above may have opened them.
  for (Index node : holders(LTL::fulfilment(eventuality))) taggable[node] = false;
  return taggable;
}

// In the passes of `compute_tag` a node is tagged at its first turn after one of its successors
// was, from the successors tagged by then. Visiting just those turns, in order, gives the same
// tags.
std::vector<Tag> Tagger::tags(Formula eventuality) const {
  using Turn = std::pair<Index, Index>;  // The number of the pass, and the node.
  std::priority_queue<Turn, std::vector<Turn>, std::greater<>> turns;
  std::vector<char> open = taggable_nodes(eventuality);
  std::vector<Tag> tags(nodes_.size(), pinf);  // For an open node, its least successor tag so far.

  const auto settle = [&](Index node, Tag tag, Turn now) {
    open[node] = false;
    tags[node] = tag;
    for (Index before : arcs_.sources_of[node]) {
      if (!open[before]) continue;
      // Queued once, when the first successor is tagged. If node 5 is settled in pass 1,
      // predecessor 7 still has its turn in pass 1, but 3 has had it and must wait for pass 2.
      if (tags[before] == pinf) turns.emplace(now.first + (before <= now.second), before);
      // Successors settled between the queueing and the turn still lower the value; later ones do
      // not, as the node is no longer open.
      tags[before] = std::min(tags[before], tag);
    }
  };

  // Ranks after the position of any node, so the waiting predecessors of nodes with b get their
  // turn in pass 1.
  const Turn end_of_pass_zero = {0, UINT32_MAX};
  for (Index node : holders(LTL::fulfilment(eventuality))) {
    if (present_[node]) settle(node, 0, end_of_pass_zero);
  }
  while (!turns.empty()) {
    const Turn now = turns.top();
    turns.pop();
    settle(now.second, own_share(nodes_[now.second]) + tags[now.second], now);
  }
  return tags;
}

}  // namespace Tableaux
