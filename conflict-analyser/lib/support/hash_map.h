#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "support/hash_index.h"

// A flat hash map without removal, for the hot paths where std::unordered_map spends its time
// allocating. Pointers to values last until the next insertion.
template <class Key, class Value, class Hash = std::hash<Key>>
class HashMap {
 public:
  size_t size() const { return entries_.size(); }

  const Value* find(const Key& key) const {
    if (entries_.empty()) return nullptr;
    const auto index = index_.find(hash(key), has_key(key));
    return index ? &entries_[*index].second : nullptr;
  }

  // The value under `key`, which is added with a default value if it is absent.
  Value& operator[](const Key& key) {
    const auto [index, is_new] = index_.intern(hash(key), has_key(key));
    if (is_new) entries_.emplace_back(key, Value());
    return entries_[index].second;
  }

  void clear() {
    index_.clear();
    entries_.clear();
  }

  // The pairs of key and value in order of insertion.
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  static uint64_t hash(const Key& key) { return hash_combine(0, Hash()(key)); }

  auto has_key(const Key& key) const {
    return [this, &key](Index index) { return entries_[index].first == key; };
  }

  HashIndex index_;
  std::vector<std::pair<Key, Value>> entries_;
};
