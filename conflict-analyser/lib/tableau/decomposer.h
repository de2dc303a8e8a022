#pragma once

#include <functional>
#include <vector>

#include "support/hash_map.h"
#include "tableau/bit_sets.h"
#include "tableau/formula.h"

// The engine behind the closure and the tableau construction. It numbers, in ascending order, all
// formulas that can arise from some seeds by decomposition and by stepping to the next moment, and
// works on sets of them as rows of bits.
class Decomposer {
 public:
  using Row = std::vector<BitSets::Word>;
  using Visitor = std::function<void(BitSets::ConstBits)>;

  explicit Decomposer(const FormulaSet& seeds);

  // The number of words of a row.
  size_t width() const { return width_; }

  Row encode(const FormulaSet& formulas) const;

  // Appends the formulas of `row` in ascending order.
  void decode(BitSets::ConstBits row, std::vector<Formula>& formulas) const;

  // Visits every fully decomposed set of `row`, in no particular order and perhaps more than once.
  void decompose(BitSets::ConstBits row, const Visitor& visit);

  // Sets `operands` to the operands of the next-time formulas of `row`.
  void next_operands(BitSets::ConstBits row, Row& operands) const;

 private:
  using Branch = std::vector<Index>;

  Index number(Formula formula) const;
  bool add(Index formula);
  Index take_branch(Index formula, const Branch& branch);
  void run_to_choice(Index bound, const Visitor& visit);

  // The work row: first the formulas met so far, then those of them still to be decomposed.
  BitSets::Bits met() { return {work_.data(), width_}; }
  BitSets::Bits pending() { return {work_.data() + width_, width_}; }

  FormulaSet formulas_;
  size_t width_;
  HashMap<Formula, Index> numbers_;
  std::vector<std::vector<Branch>> branches_;  // By formula; none for an elementary one.
  Row next_time_;                              // The next-time formulas.
  std::vector<Index> operand_;                 // By next-time formula.

  Row work_;
  BitSets::Table choices_;  // The distinct work rows at which two branches were open.
};
