#pragma once

#include <span>
#include <vector>

#include "conflict/bdd.h"
#include "tableau/bit_sets.h"
#include "tableau/tableaux.h"

namespace Conflict {

// The branch conditions of the nodes of a tableau, and their disjunctions as diagrams. Many nodes
// have the same literals, so the distinct conditions are numbered and each is held once.
class BranchConditions {
 public:
  explicit BranchConditions(const Tableaux::NodeSet& nodes);

  // The number of the condition of the node at a position.
  Index number_of(Index node) const { return numbers_[node]; }

  // The disjunction of the conditions with these strictly ascending numbers.
  BDD::Diagram any_of(const std::vector<Index>& numbers);

  // Where the diagrams live.
  BDD::Workspace& workspace() { return workspace_; }

 private:
  struct ListHash {
    size_t operator()(const std::vector<Index>& list) const;
  };

  BDD::Diagram build_disjunction(std::span<const Index> numbers);

  // A condition is a set of positions in `literals_`, which is ordered by proposition. The numbers
  // follow the order of these sets, so conditions that begin alike are neighbours.
  std::vector<Formula> literals_;
  BitSets::Table conditions_;
  std::vector<Index> row_of_number_;
  std::vector<Index> numbers_;  // By node.
  BDD::Workspace workspace_;
  HashMap<std::vector<Index>, BDD::Diagram, ListHash> disjunctions_;
};

}  // namespace Conflict
