#include "conflict/branch_conditions.h"

#include <algorithm>
#include <numeric>

#include "support/divide_and_conquer.h"
#include "tableau/ltl.h"

namespace Conflict {
namespace {

using BDD::Diagram;

std::vector<Formula> literals_by_proposition(const Tableaux::NodeSet& nodes) {
  std::vector<Formula> literals = Tableaux::formulas_in(nodes);
  std::erase_if(literals, std::not_fn(LTL::isLiteral));
  std::ranges::sort(literals, {}, [](Formula literal) {
    return std::pair(LTL::isProp(literal) ? literal : literal.first(), literal);
  });
  return literals;
}

// Some conditions that agree on the literals before position `from`, less those literals.
struct Remainders {
  std::span<const Index> numbers;
  Index from;
};

}  // namespace

BranchConditions::BranchConditions(const Tableaux::NodeSet& nodes)
    : literals_(literals_by_proposition(nodes)), conditions_(BitSets::width_for(literals_.size())) {
  HashMap<Formula, Index> positions;
  for (Index i = 0; i < literals_.size(); ++i) positions[literals_[i]] = i;
  std::vector<BitSets::Word> row;
  for (const Tableaux::Node& node : nodes) {
    row.assign(BitSets::width_for(literals_.size()), 0);
    for (Formula formula : node.formulas) {
      if (const Index* position = positions.find(formula)) BitSets::insert(row, *position);
    }
    numbers_.push_back(conditions_.intern(row));
  }
  row_of_number_ = conditions_.ascending_rows();
  std::vector<Index> number_of_row(row_of_number_.size());
  for (Index i = 0; i < row_of_number_.size(); ++i) number_of_row[row_of_number_[i]] = i;
  for (Index& number : numbers_) number = number_of_row[number];
}

Diagram BranchConditions::any_of(const std::vector<Index>& numbers) {
  if (const Diagram* known = disjunctions_.find(numbers)) return *known;
  return disjunctions_[numbers] = build_disjunction(numbers);
}

// Factors out the smallest literal again and again: (l && a) || (l && b) || c is (l && (a || b)) ||
// c. The same small disjunctions keep recurring on the way, and the workspace remembers them;
// adding one condition after the other would instead rebuild a large diagram for each.
Diagram BranchConditions::build_disjunction(std::span<const Index> numbers) {
  const auto first_literal = [&](Index number, Index from) {
    return BitSets::smallest(conditions_[row_of_number_[number]], from);
  };
  const auto divide = [&](const Remainders& all) -> Division<Diagram, Remainders> {
    if (all.numbers.empty()) return Diagram::Zero();
    const auto literal = first_literal(all.numbers.front(), all.from);
    if (!literal) return Diagram::One();
    const auto others = std::ranges::partition_point(
        all.numbers, [&](Index number) { return first_literal(number, all.from) == literal; });
    return Halves<Remainders>{{{all.numbers.begin(), others}, *literal + 1},
                              {{others, all.numbers.end()}, all.from}};
  };
  const auto combine = [&](const Remainders& all, const Diagram& factored, const Diagram& others) {
    const Formula literal = literals_[*first_literal(all.numbers.front(), all.from)];
    return workspace_.either(workspace_.both(workspace_.literal(literal), factored), others);
  };
  return divide_and_conquer<Diagram>(Remainders{numbers, 0}, divide, combine);
}

size_t BranchConditions::ListHash::operator()(const std::vector<Index>& list) const {
  return std::accumulate(list.begin(), list.end(), uint64_t{list.size()}, hash_combine);
}

}  // namespace Conflict
