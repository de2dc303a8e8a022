#pragma once

#include <algorithm>
#include <compare>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "support/hash_index.h"
#include "support/text_form.h"

// An immutable set that is iterated in ascending order. Copies share their elements. Sets are
// ordered lexicographically by their ascending elements, a proper prefix first.
template <class T>
class Set {
 public:
  using value_type = T;
  using const_iterator = const T*;

  Set() = default;
  Set(std::initializer_list<T> elements) : Set(std::vector<T>(elements)) {}

  // Takes the elements in any order and drops repeated ones.
  explicit Set(std::vector<T> elements) {
    if (!std::is_sorted(elements.begin(), elements.end())) {
      std::sort(elements.begin(), elements.end());
    }
    elements.erase(std::unique(elements.begin(), elements.end()), elements.end());
    *this = from_ascending(std::move(elements));
  }

  // The elements must be strictly ascending.
  static Set from_ascending(std::vector<T> elements) {
    if (elements.empty()) return {};
    const auto storage = std::make_shared<const std::vector<T>>(std::move(elements));
    return sharing(storage, *storage);
  }

  // The same for elements that lie in storage of `owner`, where they must stay unchanged.
  static Set sharing(const std::shared_ptr<const void>& owner, std::span<const T> elements) {
    Set set;
    set.elements_ = {owner, elements.data()};
    set.size_ = elements.size();
    return set;
  }

  bool empty() const { return size() == 0; }
  size_t size() const { return elements_ == nullptr ? 0 : size_; }
  const T* begin() const { return elements_.get(); }
  const T* end() const { return begin() + size(); }
  const T& operator[](size_t index) const { return begin()[index]; }

  // The position of `element` in ascending order.
  std::optional<Index> index_of(const T& element) const {
    const T* found = std::lower_bound(begin(), end(), element);
    if (found == end() || *found != element) return std::nullopt;
    return static_cast<Index>(found - begin());
  }

  bool contains(const T& element) const { return index_of(element).has_value(); }

  template <class Predicate>
  Set filter(Predicate keep) const {
    std::vector<T> kept;
    std::copy_if(begin(), end(), std::back_inserter(kept), keep);
    return from_ascending(std::move(kept));
  }

  // The set of the images of the elements; equal images merge.
  template <class Function>
  auto map(Function image_of) const {
    using Image = std::decay_t<std::invoke_result_t<Function, const T&>>;
    std::vector<Image> images;
    images.reserve(size());
    for (const T& element : *this) images.push_back(image_of(element));
    return Set<Image>(std::move(images));
  }

  // step(x1, step(x2, ... step(xn, start))): the largest element meets `start` first.
  template <class Step, class Result>
  Result fold(Step step, Result start) const {
    for (size_t i = size(); i-- > 0;) start = step((*this)[i], std::move(start));
    return start;
  }

  Set unite(const Set& other) const {
    if (empty() || other.empty()) return empty() ? other : *this;
    std::vector<T> united;
    united.reserve(size() + other.size());
    std::set_union(begin(), end(), other.begin(), other.end(), std::back_inserter(united));
    return from_ascending(std::move(united));
  }

  template <class Sets>
  static Set unions(const Sets& sets) {
    std::vector<T> elements;
    for (const Set& set : sets) elements.insert(elements.end(), set.begin(), set.end());
    return Set(std::move(elements));
  }

  Set difference(const Set& other) const {
    return filter([&](const T& element) { return !other.contains(element); });
  }

  Set intersection(const Set& other) const {
    return filter([&](const T& element) { return other.contains(element); });
  }

  friend bool operator==(const Set& a, const Set& b) {
    return a.same_storage(b) || std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

  friend std::strong_ordering operator<=>(const Set& a, const Set& b) {
    if (a.same_storage(b)) return std::strong_ordering::equal;
    return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  bool same_storage(const Set& other) const {
    return begin() == other.begin() && end() == other.end();
  }

  std::shared_ptr<const T> elements_;
  size_t size_ = 0;  // Counts only while there are elements, so a set that was moved from is empty.
};

template <class T>
std::string show(const Set<T>& set) {
  return "fromList " + show_list(set);
}
