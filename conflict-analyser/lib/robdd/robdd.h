#pragma once

#include <cassert>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "robdd/uid_generator.h"
#include "support/failure.h"
#include "support/text_form.h"

// Counts of paths grow exponentially; they stop at the largest 64-bit number instead of wrapping.
inline int64_t saturating_add(int64_t a, int64_t b) {
  constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
  return a > kMost - b ? kMost : a + b;
}

// An immutable reduced ordered decision diagram over variables of type V, which needs a total order
// and std::hash. It is a leaf, an inner node, or a reference to an inner node that is already in
// the unique table of its context. Identifiers count per context; equality compares only them.
template <class V>
class ROBDD {
 public:
  using Variable = V;
  enum class Kind : uint8_t { ROBDD, ROBDDRef, Zero, One };

  ROBDD() = default;

  static ROBDD Zero() { return ROBDD(Kind::Zero, nullptr); }
  static ROBDD One() { return ROBDD(Kind::One, nullptr); }
  static ROBDD boolToLeaf(bool value) { return value ? One() : Zero(); }

  // For `ROBDDFactory::mkNode`, which keeps diagrams reduced and shared.
  static ROBDD inner_node(const ROBDD& low, const V& var, const ROBDD& high, Identifier id) {
    const int64_t size = saturating_add(1, saturating_add(low.size(), high.size()));
    return ROBDD(Kind::ROBDD, std::make_shared<Inner>(low, var, high, id, size));
  }

  // A reference to this node; a leaf stays as it is.
  ROBDD as_reference() const { return is_leaf() ? *this : ROBDD(Kind::ROBDDRef, inner_); }

  Kind kind() const { return kind_; }
  bool is_leaf() const { return inner_ == nullptr; }

  bool leafToBool() const {
    if (!is_leaf()) no_matching_case("ROBDD.leafToBool");
    return kind_ == Kind::One;
  }

  Identifier identifier() const { return is_leaf() ? kind_ == Kind::One : inner_->identifier; }

  // The number of nodes of the diagram unfolded into a tree.
  int64_t size() const { return is_leaf() ? 1 : inner_->size; }

  // Of an inner node or a reference.
  const V& var() const { return inner_->var; }
  Identifier lowId() const { return inner_->low.identifier(); }
  Identifier highId() const { return inner_->high.identifier(); }

  // Of an inner node: what applies when its variable is false, and when it is true.
  const ROBDD& low() const { return node().low; }
  const ROBDD& high() const { return node().high; }

  friend bool operator==(const ROBDD& a, const ROBDD& b) {
    return a.identifier() == b.identifier();
  }

 private:
  struct Inner;

  ROBDD(Kind kind, std::shared_ptr<Inner> inner) : inner_(std::move(inner)), kind_(kind) {}

  const Inner& node() const {
    assert(kind_ == Kind::ROBDD);
    return *inner_;
  }

  std::shared_ptr<Inner> inner_;
  Kind kind_ = Kind::Zero;
};

template <class V>
struct ROBDD<V>::Inner {
  Inner(const ROBDD& if_false, const V& variable, const ROBDD& if_true, Identifier id,
        int64_t tree_size)
      : low(if_false), high(if_true), var(variable), identifier(id), size(tree_size) {}

  // Frees the descendants in a loop, since a diagram can be deeper than the call stack allows, and
  // without allocating, since memory may have run out while the stack unwinds.
  ~Inner() {
    dismantle(std::move(low.inner_));
    dismantle(std::move(high.inner_));
  }

  // Drops the hold on `node`, and frees what it alone held. The nodes that only this hold keeps
  // form a tree, which is taken apart by rotating its left children up until the top has none:
  // then the top can go without freeing anything below it, and its right child is next.
  static void dismantle(std::shared_ptr<Inner> node) noexcept {
    while (node != nullptr && node.use_count() == 1) {
      std::shared_ptr<Inner>& left = node->low.inner_;
      if (left != nullptr && left.use_count() == 1) {
        std::shared_ptr<Inner> top = std::move(left);
        left = std::move(top->high.inner_);
        top->high.inner_ = std::move(node);
        node = std::move(top);
      } else {
        left.reset();
        node = std::move(node->high.inner_);
      }
    }
  }

  ROBDD low;
  ROBDD high;
  V var;
  Identifier identifier;
  int64_t size;
};

template <class V>
std::string show(const ROBDD<V>& diagram, int precedence = 0) {
  if (diagram.is_leaf()) return diagram.leafToBool() ? "One" : "Zero";
  const std::string var = " " + show(diagram.var()) + " ";
  const std::string head = diagram.kind() == ROBDD<V>::Kind::ROBDDRef
                               ? "ROBDDRef " + show(diagram.lowId()) + var + show(diagram.highId())
                               : "ROBDD " + show(diagram.low(), kOperandPrecedence) + var +
                                     show(diagram.high(), kOperandPrecedence);
  return parenthesised_at(precedence,
                          head + " " + show(diagram.identifier()) + " " + show(diagram.size()));
}
