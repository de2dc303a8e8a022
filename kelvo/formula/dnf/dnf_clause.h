#pragma once

#include <string>

#include "formula/kelvo_formula.h"

namespace kelvo {

// One way to satisfy a formula: a condition on the current position, and a formula for the rest.
class dnf_clause {
 public:
  struct dnf_clause_hash {
    size_t operator()(const dnf_clause& clause) const { return clause._hash; }
  };

  dnf_clause(kelvo_formula* current, kelvo_formula* next) : _current(current), _next(next) {
    clc_hash();
  }

  void clc_hash() { _hash = hash_addresses(_current, _next); }
  bool operator==(const dnf_clause&) const = default;
  // By the size of what is left to satisfy.
  bool operator<(const dnf_clause& other) const {
    return _next->get_length() < other._next->get_length();
  }
  std::string to_string() const {
    return "[ " + _current->to_string() + " -> " + _next->to_string() + " ]";
  }

  uint64_t _hash = 0;
  kelvo_formula* _current;
  kelvo_formula* _next;
};

// Distinct clauses in the order of their insertion, which does not depend on addresses.
class dnf_clause_set {
 public:
  void insert(const dnf_clause& clause) {
    if (_known.insert(clause).second) _clauses.push_back(clause);
  }

  auto begin() const { return _clauses.begin(); }
  auto end() const { return _clauses.end(); }
  size_t size() const { return _clauses.size(); }
  bool empty() const { return _clauses.empty(); }

 private:
  std::vector<dnf_clause> _clauses;
  std::unordered_set<dnf_clause, dnf_clause::dnf_clause_hash> _known;
};

}  // namespace kelvo
