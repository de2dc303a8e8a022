// LTL formulas: their constructors, equality and order.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <string>

#include "tableau/ordered_set.h"

// An immutable formula. Every distinct formula is stored once, for the rest of the run, and a
// Formula is only its number: copying and equality cost nothing, and nothing is destroyed
// recursively however deep a formula is nested.
class Formula {
 public:
  // The first key of the order.
  enum class Kind : uint8_t {
    And,
    Or,
    If,
    Iff,
    Xor,
    Not,
    Prop,
    TrueConst,
    FalseConst,
    U,
    W,
    X,
    G,
    F,
  };

  // The constant true.
  constexpr Formula() : id_(kTrueId) {}

  static constexpr Formula constant(bool value) { return Formula(value ? kTrueId : kFalseId); }
  static Formula proposition(const std::string& name);
  static Formula compound(Kind kind, Formula first, Formula second = {});

  Kind kind() const;
  bool is(Kind other) const { return kind() == other; }

  // The operands; the constant true stands in for those that a formula does not have.
  Formula first() const;
  Formula second() const;

  // For propositions only.
  const std::string& name() const;

  // Distinct for distinct formulas and greater than that of any operand. It depends on the order
  // of creation, so no output may depend on it.
  Index id() const { return id_; }

  friend bool operator==(Formula, Formula) = default;

  // By kind, then by the operands from left to right; propositions by the bytes of their names.
  friend std::strong_ordering operator<=>(Formula a, Formula b) {
    return a == b ? std::strong_ordering::equal : compare_distinct(a, b);
  }

 private:
  static constexpr Index kTrueId = 0;
  static constexpr Index kFalseId = 1;

  explicit constexpr Formula(Index id) : id_(id) {}
  static std::strong_ordering compare_distinct(Formula a, Formula b);

  Index id_;
};

template <>
struct std::hash<Formula> {
  size_t operator()(Formula formula) const { return formula.id(); }
};

using FormulaSet = Set<Formula>;

namespace LTL {

using Kind = Formula::Kind;

inline Formula And(Formula a, Formula b) { return Formula::compound(Kind::And, a, b); }
inline Formula Or(Formula a, Formula b) { return Formula::compound(Kind::Or, a, b); }
inline Formula If(Formula a, Formula b) { return Formula::compound(Kind::If, a, b); }
inline Formula Iff(Formula a, Formula b) { return Formula::compound(Kind::Iff, a, b); }
inline Formula Xor(Formula a, Formula b) { return Formula::compound(Kind::Xor, a, b); }
inline Formula Not(Formula a) { return Formula::compound(Kind::Not, a); }
inline Formula Prop(const std::string& name) { return Formula::proposition(name); }
inline constexpr Formula TrueConst = Formula::constant(true);
inline constexpr Formula FalseConst = Formula::constant(false);
inline Formula U(Formula a, Formula b) { return Formula::compound(Kind::U, a, b); }
inline Formula W(Formula a, Formula b) { return Formula::compound(Kind::W, a, b); }
inline Formula X(Formula a) { return Formula::compound(Kind::X, a); }
inline Formula G(Formula a) { return Formula::compound(Kind::G, a); }
inline Formula F(Formula a) { return Formula::compound(Kind::F, a); }

}  // namespace LTL
