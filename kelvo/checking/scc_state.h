#pragma once

#include "checking/scc_transition.h"

namespace kelvo {

// A state of a component. Each formula has one number, in all components.
class scc_state {
 public:
  using transition_list = std::vector<const scc_transition*>;

  explicit scc_state(kelvo_formula* f);
  scc_state(const transition_list& transitions, kelvo_formula* f);

  scc_state* clone() const { return new scc_state(*this); }
  // Does nothing when the state has an equal transition.
  void add_transition(const scc_transition* transition);
  // This state with the transitions of both.
  scc_state merge(const scc_state& other) const;
  void print() const;

  int _id;
  kelvo_formula* _formula;
  transition_list _transitions;

  // By formula identifier, which is never given twice, not even after `kelvo_formula::destroy`.
  static inline std::unordered_map<int, int> _formula_ids;
  static inline int _max_id = 0;
};

}  // namespace kelvo
