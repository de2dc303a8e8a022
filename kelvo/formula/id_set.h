/*
 * Implements a set as a vector of node pointers, kept sorted by identifier and free of duplicates.
 * Every operation relies on that order and restores it: lookups use binary search, while union and
 * inclusion merge two sorted ranges. Identity is the pointer, order is the identifier, so distinct
 * nodes in a set must have distinct identifiers. The set does not own its nodes.
 */
#pragma once

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace kelvo {

struct by_id {
  bool operator()(const auto* a, const auto* b) const { return a->id() < b->id(); }
};

// A set of canonical nodes, iterated in ascending order of their identifiers. The order depends on
// the content alone, so equal sets give the same chain of Ands and every run is reproducible.
template <class Node>
class id_set {
 public:
  using value_type = Node*;
  using const_iterator = typename std::vector<Node*>::const_iterator;

  id_set() = default;
  id_set(std::initializer_list<Node*> nodes) : id_set(std::vector<Node*>(nodes)) {}
  // Sorting makes copies of a node adjacent, which `unique` needs to remove them. Input already in
  // order skips the sort.
  explicit id_set(std::vector<Node*> nodes) : _nodes(std::move(nodes)) {
    if (!std::ranges::is_sorted(_nodes, by_id{})) std::ranges::sort(_nodes, by_id{});
    _nodes.erase(std::unique(_nodes.begin(), _nodes.end()), _nodes.end());
  }

  const_iterator begin() const { return _nodes.begin(); }
  const_iterator end() const { return _nodes.end(); }
  size_t size() const { return _nodes.size(); }
  bool empty() const { return _nodes.empty(); }
  // Comparing the vectors element by element is enough, because equal sets have the same order.
  bool operator==(const id_set&) const = default;

  bool contains(const Node* node) const {
    return std::binary_search(begin(), end(), node, by_id{});
  }
  bool includes(const id_set& other) const { return std::ranges::includes(*this, other, by_id{}); }
  bool intersects(const id_set& other) const {
    return std::ranges::any_of(_nodes, [&](Node* node) { return other.contains(node); });
  }

  template <class Predicate>
  id_set filter(Predicate keep) const {
    // Filtering keeps the order, so the result needs no sorting.
    id_set kept;
    std::ranges::copy_if(_nodes, std::back_inserter(kept._nodes), keep);
    return kept;
  }
  template <class Function>
  id_set map(Function function) const {
    std::vector<Node*> results(size());
    std::ranges::transform(_nodes, results.begin(), function);
    // The function may change the order or send two nodes to the same result, so the constructor
    // sorts and removes duplicates again.
    return id_set(std::move(results));
  }
  id_set common_with(const id_set& other) const {
    return filter([&](Node* node) { return other.contains(node); });
  }
  id_set without(const id_set& other) const {
    return filter([&](Node* node) { return !other.contains(node); });
  }

  void insert(Node* node) {
    const auto place = std::lower_bound(begin(), end(), node, by_id{});
    // The end test must come first, since `place` cannot be dereferenced there. A node already
    // present is left alone.
    if (place == end() || *place != node) _nodes.insert(place, node);
  }
  void insert(const id_set& other) {
    // `set_union` must not write into its inputs, so the result is built apart and then moved in.
    // A node in both sets appears once.
    std::vector<Node*> united;
    united.reserve(size() + other.size());
    std::ranges::set_union(*this, other, std::back_inserter(united), by_id{});
    _nodes = std::move(united);
  }
  // Compares pointers along the whole vector; an absent node changes nothing.
  void erase(Node* node) { std::erase(_nodes, node); }
  void clear() { _nodes.clear(); }

 private:
  std::vector<Node*> _nodes;
};

}  // namespace kelvo
