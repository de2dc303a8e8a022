#pragma once

#include "formula/kelvo_formula.h"

namespace kelvo {

// A satisfiability check of one canonical formula.
class checker {
 public:
  explicit checker(kelvo_formula* f) : _formula(f) {}

  // True when the formula is satisfiable.
  virtual bool check() = 0;
  virtual void show_evidence() = 0;
  virtual bool dfs() = 0;

  // Prints the set as one line on standard output.
  static void print(const kf_prt_set& set);
  // The disjunction of the complements of the literals; false for none.
  static kelvo_formula* negation(const kf_prt_set& literals);

 protected:
  ~checker() = default;

  kelvo_formula* _formula;
};

}  // namespace kelvo
