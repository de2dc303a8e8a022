#include "reader/parse_table.h"

#include <array>

namespace Parser {
namespace {

// One state. It fails on every symbol for which nothing else is said.
struct Row {
  constexpr Row with(Symbol symbol, LrAction entry) const {
    Row row = *this;
    row.entries[symbol] = entry;
    return row;
  }

  constexpr Row shift(Symbol symbol, int state) const {
    return with(symbol, {LrAction::Shift, state});
  }

  constexpr Row or_reduce(int rule) const {
    Row row = *this;
    row.otherwise = {LrAction::Reduce, rule};
    return row;
  }

  std::array<LrAction, kEndOfInput + 1> entries = {};
  LrAction otherwise = {};
};

constexpr Row reduce(int rule) { return Row().or_reduce(rule); }

// A formula must follow; after it the parser is in state `then`.
constexpr Row operand(int then) {
  return Row()
      .shift(kTrue, 3)
      .shift(kFalse, 4)
      .shift(kNot, 5)
      .shift(kNext, 6)
      .shift(kFuture, 7)
      .shift(kGlobally, 8)
      .shift(kLParen, 9)
      .shift(kVar, 10)
      .with(kExpr, {LrAction::Goto, then});
}

// A list of formulas must follow.
constexpr Row list(int then) { return operand(12).with(kSpec, {LrAction::Goto, then}); }

// The infix operators that bind more tightly than ->, those that bind more tightly than U, and all.
constexpr Row kAboveImplies = Row().shift(kAnd, 13).shift(kOr, 14);
constexpr Row kAboveUntil = kAboveImplies.shift(kImplies, 15).shift(kIff, 16).shift(kXor, 17);
constexpr Row kAnyInfix = kAboveUntil.shift(kUntil, 18).shift(kWUntil, 19);

constexpr std::array<Row, kParseStates> kRows = {
    list(11),                                     //  0: the start
    operand(2),                                   //  1: never entered
    kAnyInfix.shift(kSemi, 26),                   //  2: never entered
    reduce(17),                                   //  3: True .
    reduce(18),                                   //  4: False .
    operand(25),                                  //  5: ! . Expr
    operand(24),                                  //  6: X . Expr
    operand(23),                                  //  7: F . Expr
    operand(22),                                  //  8: G . Expr
    operand(21),                                  //  9: ( . Expr )
    reduce(16),                                   // 10: identifier .
    Row().with(kEndOfInput, {LrAction::Accept}),  // 11: Spec .
    kAnyInfix.shift(kSemi, 20).or_reduce(3),      // 12: Expr .
    operand(35),                                  // 13: Expr && . Expr
    operand(34),                                  // 14: Expr || . Expr
    operand(33),                                  // 15: Expr -> . Expr
    operand(32),                                  // 16: Expr == . Expr
    operand(31),                                  // 17: Expr != . Expr
    operand(30),                                  // 18: Expr U . Expr
    operand(29),                                  // 19: Expr W . Expr
    list(27).or_reduce(2),                        // 20: Expr ; .
    kAnyInfix.shift(kRParen, 28),                 // 21: ( Expr . )
    reduce(14),                                   // 22: G Expr .
    reduce(15),                                   // 23: F Expr .
    reduce(13),                                   // 24: X Expr .
    reduce(9),                                    // 25: ! Expr .
    list(27),                                     // 26: never entered
    reduce(1),                                    // 27: Expr ; Spec .
    reduce(10),                                   // 28: ( Expr ) .
    kAboveUntil.or_reduce(12),                    // 29: Expr W Expr .
    kAboveUntil.or_reduce(11),                    // 30: Expr U Expr .
    kAboveImplies.or_reduce(8),                   // 31: Expr != Expr .
    kAboveImplies.or_reduce(7),                   // 32: Expr == Expr .
    kAboveImplies.or_reduce(6),                   // 33: Expr -> Expr .
    reduce(5),                                    // 34: Expr || Expr .
    reduce(4),                                    // 35: Expr && Expr .
};

}  // namespace

LrAction action(int state, Symbol symbol) {
  const Row& row = kRows.at(state);
  return row.entries[symbol].kind == LrAction::Fail ? row.otherwise : row.entries[symbol];
}

}  // namespace Parser
