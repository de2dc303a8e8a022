#include "tableau/decomposer.h"

#include <algorithm>
#include <utility>

#include "support/failure.h"
#include "tableau/ltl.h"

namespace {

FormulaSet derivable_formulas(const FormulaSet& seeds) {
  std::vector<Formula> found;
  HashMap<Formula, bool> seen;
  const auto meet = [&](Formula formula) {
    if (!std::exchange(seen[formula], true)) found.push_back(formula);
  };
  std::ranges::for_each(seeds, meet);
  for (size_t i = 0; i < found.size(); ++i) {
    const Formula formula = found[i];
    meet(LTL::chopX(formula));
    if (LTL::elementary(formula)) continue;
    for (const auto& branch : LTL::break_rule(formula)) std::ranges::for_each(branch, meet);
  }
  return FormulaSet(std::move(found));
}

}  // namespace

Decomposer::Decomposer(const FormulaSet& seeds)
    : formulas_(derivable_formulas(seeds)),
      width_(BitSets::width_for(formulas_.size())),
      branches_(formulas_.size()),
      next_time_(width_),
      operand_(formulas_.size()),
      work_(2 * width_),
      choices_(2 * width_) {
  for (Index i = 0; i < formulas_.size(); ++i) numbers_[formulas_[i]] = i;
  for (Index i = 0; i < formulas_.size(); ++i) {
    const Formula formula = formulas_[i];
    if (LTL::isX(formula)) {
      BitSets::insert(next_time_, i);
      operand_[i] = number(LTL::chopX(formula));
    }
    if (LTL::elementary(formula)) continue;
    for (const FormulaSet& members : LTL::break_set(formula)) {
      Branch& branch = branches_[i].emplace_back();
      for (Formula member : members) branch.push_back(number(member));
    }
  }
}

Index Decomposer::number(Formula formula) const {
  const Index* found = numbers_.find(formula);
  if (found == nullptr) missing_value("Decomposer");
  return *found;
}

Decomposer::Row Decomposer::encode(const FormulaSet& formulas) const {
  Row row(width_);
  for (Formula formula : formulas) BitSets::insert(row, number(formula));
  return row;
}

void Decomposer::decode(BitSets::ConstBits row, std::vector<Formula>& formulas) const {
  BitSets::for_each(row, [&](Index i) { formulas.push_back(formulas_[i]); });
}

void Decomposer::next_operands(BitSets::ConstBits row, Row& operands) const {
  operands.assign(width_, 0);
  for (size_t w = 0; w < width_; ++w) {
    const BitSets::Word word = row[w] & next_time_[w];
    BitSets::for_each({&word, 1}, [&](Index bit) {
      BitSets::insert(operands, operand_[w * BitSets::kWordBits + bit]);
    });
  }
}

// The smallest pending formula always goes first. That order matters: a formula that comes up again
// after it was decomposed is decomposed again, perhaps along its other branch. Different choices
// often lead to the same work row, which is then followed only once.
void Decomposer::decompose(BitSets::ConstBits row, const Visitor& visit) {
  std::ranges::fill(work_, 0);
  BitSets::for_each(row, [&](Index formula) { add(formula); });
  choices_.clear();
  run_to_choice(0, visit);
  for (Index choice = 0; choice < choices_.size(); ++choice) {
    const Index formula = *BitSets::smallest(choices_[choice].subspan(width_), 0);
    for (const Branch& branch : branches_[formula]) {
      std::ranges::copy(choices_[choice], work_.begin());
      run_to_choice(take_branch(formula, branch), visit);
    }
  }
}

// Returns whether the formula is left pending.
bool Decomposer::add(Index formula) {
  BitSets::insert(met(), formula);
  if (branches_[formula].empty()) return false;
  BitSets::insert(pending(), formula);
  return true;
}

// Replaces the smallest pending formula by a branch; returns a lower bound of what is then pending.
Index Decomposer::take_branch(Index formula, const Branch& branch) {
  BitSets::remove(pending(), formula);
  Index bound = formula;
  for (Index member : branch) {
    if (add(member)) bound = std::min(bound, member);
  }
  return bound;
}

// Decomposes the work row until it is finished or needs a choice. Nothing below `bound` is pending.
void Decomposer::run_to_choice(Index bound, const Visitor& visit) {
  while (const auto formula = BitSets::smallest(pending(), bound)) {
    if (branches_[*formula].size() > 1) {
      choices_.intern(work_);
      return;
    }
    bound = take_branch(*formula, branches_[*formula].front());
  }
  visit(met());
}
