#pragma once

#include <memory>
#include <unordered_set>

#include "formula/kelvo_formula.h"

namespace kelvo {

class scc_state;

// A labelled transition of a component. Components hold canonical transitions only.
class scc_transition {
 public:
  scc_transition(kf_prt_set label, const scc_state& target);

  bool operator==(const scc_transition&) const = default;
  // Computes `_hash` anew.
  void hash();
  scc_transition* clone() const { return new scc_transition(*this); }
  // The canonical transition equal to this one, which lives until `destroy`.
  const scc_transition* unique() const;
  void print() const;
  static void destroy();

  uint64_t _hash = 0;
  kf_prt_set _label;
  int _target;  // The number of the target state.

 private:
  struct scc_tran_hash {
    size_t operator()(const scc_transition& transition) const { return transition._hash; }
  };

  static std::unordered_set<scc_transition, scc_tran_hash> _trans;
};

}  // namespace kelvo
