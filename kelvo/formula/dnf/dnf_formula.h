#pragma once

#include <memory>

#include "formula/dnf/dnf_clause.h"

namespace kelvo {

// A formula as the disjunction of its one-step successors. An object is an inner node with two
// disjuncts, or a leaf whose clauses are in `atomic_dnfs`. Each formula is expanded once per run.
class dnf_formula {
 public:
  dnf_formula() = default;
  explicit dnf_formula(std::string_view text);
  explicit dnf_formula(kelvo_formula* f);
  explicit dnf_formula(kelvo_formula& f) : dnf_formula(&f) {}

  void init() { *this = {}; }
  dnf_formula* clone() const { return new dnf_formula(*this); }
  // The canonical object of this formula.
  dnf_formula* unique();
  // The canonical object of f, or null when there is none yet.
  static dnf_formula* get_dnf(const kelvo_formula* f);

  // All clauses; the set lives until `destroy`.
  const dnf_clause_set& get_next() const;
  // Adds all clauses to `clauses`.
  void get_next(dnf_clause_set& clauses) const;
  // Adds the clauses of the conjunction of a and b to `clauses`.
  static void cross(const dnf_formula* a, const dnf_formula* b, dnf_clause_set& clauses);

  std::string to_string() const;

  // Frees every canonical object, every clause set and every formula node.
  static void destroy();

 private:
  void build();
  void expand();
  dnf_clause_set& find_next();

  kelvo_formula* _formula = nullptr;
  dnf_formula* _left = nullptr;
  dnf_formula* _right = nullptr;
  dnf_formula* _unique = nullptr;

  static kelvo_formula::kf_map<std::unique_ptr<dnf_formula>> all_dnfs;
  static inline kelvo_formula::kf_map<dnf_clause_set> atomic_dnfs;
};

}  // namespace kelvo
