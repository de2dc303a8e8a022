/*
 * Keeps all formulas in one table for the whole process, where equal nodes share one number. The
 * constructors intern a node whose operands already have numbers, the accessors look a node up by
 * its number, and comparison walks down two formulas side by side. As operands exist before their
 * parent, numbers grow from operands to parents.
 */
#include "tableau/formula.h"

#include <cassert>
#include <deque>
#include <vector>

#include "support/hash_index.h"

namespace {

using Kind = Formula::Kind;

struct FormulaNode {
  Kind kind;
  Formula first = {};
  Formula second = {};
  Index name = 0;  // Of a proposition: its number among the names.

  bool operator==(const FormulaNode&) const = default;
};

// Every formula made so far, by id.
class FormulaTable {
 public:
  // The order matters: the header fixes 0 for true and 1 for false and hands out these constants
  // without consulting the table.
  FormulaTable() {
    intern(FormulaNode{Kind::TrueConst});
    intern(FormulaNode{Kind::FalseConst});
  }

  // The reference points into a vector, so it may dangle as soon as another node is interned.
  const FormulaNode& node(Formula formula) const { return nodes_[formula.id()]; }
  const std::string& name(const FormulaNode& proposition) const { return names_[proposition.name]; }

  Index intern(const FormulaNode& sought) {
    // The first operand fills the upper half, so (p && q) and (q && p) give different keys.
    const uint64_t operands = uint64_t{sought.first.id()} << 32 | sought.second.id();
    const uint64_t label = uint64_t{sought.name} << 8 | static_cast<uint8_t>(sought.kind);
    const auto [id, is_new] = node_index_.intern(hash_combine(hash_combine(0, label), operands),
                                                 [&](Index i) { return nodes_[i] == sought; });
    // The number given out by the index must be the position of the node in `nodes_`, so each new
    // entry is followed by exactly one push.
    if (is_new) nodes_.push_back(sought);
    return id;
  }

  Index intern_name(const std::string& sought) {
    const auto [number, is_new] = name_index_.intern(std::hash<std::string>()(sought),
                                                     [&](Index i) { return names_[i] == sought; });
    if (is_new) names_.push_back(sought);
    return number;
  }

 private:
  std::vector<FormulaNode> nodes_;
  HashIndex node_index_;
  std::deque<std::string> names_;  // A deque keeps references to the names valid.
  HashIndex name_index_;
};

FormulaTable& table() {
  static FormulaTable formulas;
  return formulas;
}

}  // namespace

Formula Formula::proposition(const std::string& name) {
  return Formula(table().intern({.kind = Kind::Prop, .name = table().intern_name(name)}));
}

Formula Formula::compound(Kind kind, Formula first, Formula second) {
  assert(kind != Kind::Prop && kind != Kind::TrueConst && kind != Kind::FalseConst);
  return Formula(table().intern({kind, first, second}));
}

Kind Formula::kind() const { return table().node(*this).kind; }
Formula Formula::first() const { return table().node(*this).first; }
Formula Formula::second() const { return table().node(*this).second; }

const std::string& Formula::name() const {
  assert(is(Kind::Prop));
  return table().name(table().node(*this));
}

// Equal operands are recognised at a glance, so the difference is found along a single path.
std::strong_ordering Formula::compare_distinct(Formula a, Formula b) {
  const FormulaTable& formulas = table();
  for (;;) {
    const FormulaNode& left = formulas.node(a);
    const FormulaNode& right = formulas.node(b);
    if (left.kind != right.kind) return left.kind <=> right.kind;
    if (left.kind == Kind::Prop) return formulas.name(left) <=> formulas.name(right);
    // Distinct formulas of one kind, propositions aside, differ in some operand. If the first ones
    // are equal the second ones are not, so `a` and `b` stay distinct and the descent ends at a
    // differing kind or name. Comparing (p && q) with (p && r) moves on to q and r.
    const bool first_differs = left.first != right.first;
    a = first_differs ? left.first : left.second;
    b = first_differs ? right.first : right.second;
  }
}
