// Restriction, composition and closure of relations.
#pragma once

#include "tableau/relation.h"

namespace RelationAlgebra {

// The elements of `xs` that have a target in `ys`.
template <class A, class B>
Set<A> sources_reaching(const Set<A>& xs, const Set<B>& ys, const Relation<A, B>& r) {
  return xs.intersection(compactSet(ys.map([&](const B& y) { return r.lookupRan(y); })));
}

// The elements of `ys` that have a source in `xs`.
template <class A, class B>
Set<B> targets_reached(const Set<A>& xs, const Set<B>& ys, const Relation<A, B>& r) {
  return ys.intersection(compactSet(xs.map([&](const A& x) { return r.lookupDom(x); })));
}

// The pairs whose source is in `xs`.
template <class A, class B>
Relation<A, B> restrict_sources(const Set<A>& xs, const Relation<A, B>& r) {
  return r.filter([&](const auto& pair) { return xs.contains(pair.first); });
}

// The pairs whose target is in `ys`.
template <class A, class B>
Relation<A, B> restrict_targets(const Relation<A, B>& r, const Set<B>& ys) {
  return r.filter([&](const auto& pair) { return ys.contains(pair.second); });
}

// The pairs (x, z) for which some y has (x, y) in `r` and (y, z) in `s`.
template <class A, class B, class C>
Relation<A, C> compose(const Relation<A, B>& r, const Relation<B, C>& s) {
  std::vector<std::pair<A, C>> pairs;
  for (const auto& [x, y] : r.toList()) {
    for (const C& z : s.lookupDom(y).value_or(Set<C>())) pairs.emplace_back(x, z);
  }
  return Relation<A, C>::fromList(std::move(pairs));
}

// The transitive closure, plus (x, x) for every x that occurs in some pair.
template <class A>
Relation<A> closure(Relation<A> r) {
  for (size_t known = 0; known != r.size();) {
    known = r.size();
    r = r + compose(r, r);
  }
  std::vector<std::pair<A, A>> loops;
  for (const A& x : r.dom().unite(r.ran())) loops.emplace_back(x, x);
  return r + Relation<A>::fromList(std::move(loops));
}

}  // namespace RelationAlgebra
