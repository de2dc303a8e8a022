#pragma once

#include <cassert>
#include <compare>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/failure.h"
#include "tableau/index_relation.h"
#include "tableau/ordered_set.h"

// An immutable finite set of pairs (source, target) that can be queried from either side.
//
// The pairs are stored by the positions of their elements in two ordered sets, which may also hold
// elements that are in no pair. That makes large relations small, and cheap to copy and to search;
// the price is that every change builds the relation anew.
template <class A, class B = A>
class Relation {
 public:
  using Pair = std::pair<A, B>;

  Relation() : Relation({}, {}, IndexLists()) {}

  // `pairs` has one list per element of `sources`: the distinct positions of its targets.
  // Anything else stops the program.
  Relation(Set<A> sources, Set<B> targets, IndexLists pairs)
      : sources_(std::move(sources)),
        targets_(std::move(targets)),
        pairs_(std::make_shared<IndexRelation>(std::move(pairs), targets_.size())) {
    assert(pairs_->targets_of.size() == sources_.size());
  }

  static Relation empty() { return {}; }
  static Relation singleton(const A& x, const B& y) { return fromList({{x, y}}); }

  static Relation fromList(std::vector<Pair> list) {
    const Set<Pair> pairs(std::move(list));
    return from_ascending(pairs.map([](const Pair& pair) { return pair.first; }),
                          pairs.map([](const Pair& pair) { return pair.second; }), pairs);
  }

  // The pairs (x, y) for every y of `ys`.
  static Relation fan(const A& x, const Set<B>& ys) {
    return from_ascending({x}, ys, ys.map([&](const B& y) { return Pair(x, y); }));
  }

  static Relation unions(const std::vector<Relation>& relations) {
    std::vector<Pair> pairs;
    for (const Relation& relation : relations) relation.append_pairs_to(pairs);
    return fromList(std::move(pairs));
  }

  Relation unite(const Relation& other) const {
    if (null() || other.null()) return null() ? other : *this;
    return unions({*this, other});
  }

  friend Relation operator+(const Relation& r, const Relation& s) { return r.unite(s); }

  Relation insert(const A& x, const B& y) const { return unite(singleton(x, y)); }

  Relation remove(const A& x, const B& y) const {
    return filter([&](const Pair& pair) { return pair.first != x || pair.second != y; });
  }

  template <class Predicate>
  Relation filter(Predicate keep) const {
    std::vector<Pair> pairs = toList();
    std::erase_if(pairs, [&](const Pair& pair) { return !keep(pair); });
    return fromList(std::move(pairs));
  }

  // Applies one function to both elements of every pair.
  template <class Function>
  auto map(Function image_of) const {
    using Image = std::decay_t<std::invoke_result_t<Function, const A&>>;
    std::vector<std::pair<Image, Image>> images;
    for (const auto& [x, y] : toList()) images.emplace_back(image_of(x), image_of(y));
    return Relation<Image>::fromList(std::move(images));
  }

  // The targets of `x`, and the sources of `y`: absent rather than empty when there are none.
  std::optional<Set<B>> lookupDom(const A& x) const {
    return select(targets_, partners(pairs_->targets_of, sources_.index_of(x)));
  }
  std::optional<Set<A>> lookupRan(const B& y) const {
    return select(sources_, partners(pairs_->sources_of, targets_.index_of(y)));
  }

  bool memberDom(const A& x) const {
    return !partners(pairs_->targets_of, sources_.index_of(x)).empty();
  }
  bool memberRan(const B& y) const {
    return !partners(pairs_->sources_of, targets_.index_of(y)).empty();
  }

  bool member(const A& x, const B& y) const {
    const auto target = targets_.index_of(y);
    return target &&
           std::ranges::binary_search(partners(pairs_->targets_of, sources_.index_of(x)), *target);
  }
  bool notMember(const A& x, const B& y) const { return !member(x, y); }

  Set<A> dom() const {
    return sources_.filter([this](const A& x) { return memberDom(x); });
  }
  Set<B> ran() const {
    return targets_.filter([this](const B& y) { return memberRan(y); });
  }

  // Every source with its targets, and every target with its sources.
  std::map<A, Set<B>> domain() const {
    std::map<A, Set<B>> entries;
    for (const A& x : dom()) entries.emplace(x, *lookupDom(x));
    return entries;
  }
  std::map<B, Set<A>> range() const {
    std::map<B, Set<A>> entries;
    for (const B& y : ran()) entries.emplace(y, *lookupRan(y));
    return entries;
  }

  size_t size() const { return pairs_->targets_of.item_count(); }
  bool null() const { return size() == 0; }

  // Ascending by source, then by target.
  std::vector<Pair> toList() const {
    std::vector<Pair> pairs;
    append_pairs_to(pairs);
    return pairs;
  }

  // The pairs by their positions in the given sets, which must hold all their elements. Costs no
  // more than a glance at the sets when the relation was built over them.
  std::shared_ptr<const IndexRelation> indexed_by(const Set<A>& sources,
                                                  const Set<B>& targets) const {
    if (sources == sources_ && targets == targets_) return pairs_;
    return from_ascending(sources, targets, toList()).pairs_;
  }

  friend bool operator==(const Relation& r, const Relation& s) { return r.toList() == s.toList(); }

  friend std::strong_ordering operator<=>(const Relation& r, const Relation& s) {
    return r.domain() <=> s.domain();
  }

 private:
  template <class Pairs>
  static Relation from_ascending(const Set<A>& sources, const Set<B>& targets, const Pairs& pairs) {
    IndexLists lists;
    for (const auto& [x, y] : pairs) {
      const auto source = sources.index_of(x), target = targets.index_of(y);
      if (!source || !target) missing_value("Relation.indexed_by");
      while (lists.size() < *source) lists.end_list();
      lists.add(*target);
    }
    while (lists.size() < sources.size()) lists.end_list();
    return Relation(sources, targets, std::move(lists));
  }

  static std::span<const Index> partners(const IndexLists& lists, std::optional<Index> element) {
    return element ? lists[*element] : std::span<const Index>();
  }

  template <class T>
  static std::optional<Set<T>> select(const Set<T>& set, std::span<const Index> positions) {
    if (positions.empty()) return std::nullopt;
    std::vector<T> selected;
    for (Index position : positions) selected.push_back(set[position]);
    return Set<T>::from_ascending(std::move(selected));
  }

  void append_pairs_to(std::vector<Pair>& pairs) const {
    for (Index x = 0; x < sources_.size(); ++x) {
      for (Index y : pairs_->targets_of[x]) pairs.emplace_back(sources_[x], targets_[y]);
    }
  }

  Set<A> sources_;
  Set<B> targets_;
  std::shared_ptr<const IndexRelation> pairs_;
};

// The union of the sets that are present.
template <class T>
Set<T> compactSet(const Set<std::optional<Set<T>>>& sets) {
  return Set<T>::unions(sets.map([](const auto& set) { return set.value_or(Set<T>()); }));
}

template <class A, class B>
std::string show(const Relation<A, B>& relation, int precedence = 0) {
  return show_record("Relation",
                     {{"domain", show(relation.domain())}, {"range", show(relation.range())}},
                     precedence);
}
