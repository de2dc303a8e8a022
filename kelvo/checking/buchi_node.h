#pragma once

#include <string>
#include <utility>
#include <vector>

#include "formula/kelvo_formula.h"

namespace kelvo {

// A state of a Buchi automaton: what the rest of the word must satisfy, and the condition that has
// accumulated since the state's obligations were last met. It is accepting when that is null.
class buchi_node {
 public:
  using edge = std::pair<kelvo_formula*, const buchi_node*>;  // Label and target.

  struct buchi_node_hash {
    size_t operator()(const buchi_node& v) const { return hash_addresses(v._state, v._p); }
  };

  buchi_node(kelvo_formula* state, kelvo_formula* p) : _state(state), _p(p) {}

  buchi_node* clone() const { return new buchi_node(*this); }
  // Edges are not compared.
  bool operator==(const buchi_node& other) const { return key() == other.key(); }
  bool operator<(const buchi_node& other) const { return key() < other.key(); }

  void add_edge(kelvo_formula* label, const buchi_node* target) {
    _edges.emplace_back(label, target);
  }
  kelvo_formula* get_state() const { return _state; }
  kelvo_formula* get_p() const { return _p; }
  const std::vector<edge>& get_edges() const { return _edges; }
  std::string to_string() const;

 private:
  std::pair<kelvo_formula*, kelvo_formula*> key() const { return {_state, _p}; }
  std::string heading() const;

  kelvo_formula* _state;
  kelvo_formula* _p;
  std::vector<edge> _edges;
};

}  // namespace kelvo
