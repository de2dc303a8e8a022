#pragma once

#include <cassert>
#include <utility>
#include <vector>

#include "formula/node_marks.h"

namespace kelvo {

namespace detail {
inline node_marks seen;
inline std::vector<kelvo_formula*> waiting;
inline bool walking = false;

// Claims `seen` and `waiting` for one walk while it lives: a nested walk would empty them under the
// walk that is going on.
class walk_claim {
 public:
  walk_claim() {
    assert(!walking && "a visit must not start another walk");
    walking = true;
  }
  ~walk_claim() { walking = false; }
  walk_claim(const walk_claim&) = delete;
  walk_claim& operator=(const walk_claim&) = delete;
};
}  // namespace detail

// Calls `visit(node, enter)` for `root` and for every node that `visit` hands to `enter`, once for
// each distinct node. Shared subformulas cost nothing extra and the call stack stays flat.
// `visit` must not start another walk; that is asserted.
template <class Visitor>
void walk_selectively(kelvo_formula* root, Visitor visit) {
  using detail::seen, detail::waiting;
  const auto enter = [](kelvo_formula* f) {
    if (f != nullptr && std::exchange(seen[f], 1) == 0) waiting.push_back(f);
  };
  const detail::walk_claim claim;
  seen.clear();
  waiting.clear();
  enter(root);
  while (!waiting.empty()) {
    kelvo_formula* f = waiting.back();
    waiting.pop_back();
    visit(f, enter);
  }
}

// Walks on into both operands of a node when `visit` returns true for it.
template <class Visitor>
void walk(kelvo_formula* root, Visitor visit) {
  walk_selectively(root, [&](kelvo_formula* f, auto enter) {
    if (!visit(f)) return;
    enter(f->r_kf());
    enter(f->l_kf());
  });
}

// The nodes at which a walk from `root` stops when it enters only those that `is_inner` accepts.
template <class Predicate>
kf_prt_set frontier(kelvo_formula* root, Predicate is_inner) {
  std::vector<kelvo_formula*> found;
  walk(root, [&](kelvo_formula* f) {
    if (is_inner(f)) return true;
    found.push_back(f);
    return false;
  });
  return kf_prt_set(std::move(found));
}

}  // namespace kelvo
