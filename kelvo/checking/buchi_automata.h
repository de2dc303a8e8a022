#pragma once

#include <deque>

#include "checking/buchi_node.h"

namespace kelvo {

// The Buchi automaton of a formula, with the clauses of the disjunctive normal form as transitions.
class buchi_automata {
 public:
  explicit buchi_automata(std::string_view text);
  explicit buchi_automata(kelvo_formula* f);
  buchi_automata(const buchi_automata&) = delete;
  buchi_automata& operator=(const buchi_automata&) = delete;

  // Adds the node and all that can be reached from it, and returns the stored node.
  const buchi_node* explore(const buchi_node& v);

  std::string to_string() const;
  std::string to_neverclaim() const;
  std::string to_lbtt() const;

 private:
  std::string number(const buchi_node& v) const;
  std::string claim_name(const buchi_node& v) const;
  std::string claim_state(const buchi_node& v) const;

  // The nodes in the order in which they were found, the initial one first, and their numbers.
  std::deque<buchi_node> _nodes;
  std::unordered_map<buchi_node, size_t, buchi_node::buchi_node_hash> _numbers;
  const buchi_node* _init;
};

}  // namespace kelvo
