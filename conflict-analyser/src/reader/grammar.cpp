#include "reader/grammar.h"

#include <array>

#include "support/failure.h"

namespace Parser {
namespace {

using Values = std::span<LrAbsSyn>;

LrAbsSyn longer_list(Values values) {
  LrAbsSyn4 list = std::move(value_as<LrAbsSyn4>(values[2]));
  list.push_front(value_as<Formula>(values[0]));
  return list;
}

LrAbsSyn last_of_list(Values values) { return LrAbsSyn4{value_as<Formula>(values[0])}; }

template <Formula (*make)(Formula, Formula)>
LrAbsSyn infix(Values values) {
  return make(value_as<Formula>(values[0]), value_as<Formula>(values[2]));
}

template <Formula (*make)(Formula)>
LrAbsSyn prefix(Values values) {
  return make(value_as<Formula>(values[1]));
}

LrAbsSyn parenthesised(Values values) { return value_as<Formula>(values[1]); }
LrAbsSyn proposition(Values values) { return LTL::Prop(value_as<LrTerminal>(values[0])->text); }

template <bool value>
LrAbsSyn constant(Values) {
  return Formula::constant(value);
}

struct Production {
  Rule shape;
  LrAbsSyn (*action)(Values);
};

constexpr std::array<Production, 18> kProductions = {{
    {{kSpec, 3}, longer_list},       //  1: Expr ; Spec
    {{kSpec, 2}, last_of_list},      //  2: Expr ;
    {{kSpec, 1}, last_of_list},      //  3: Expr
    {{kExpr, 3}, infix<LTL::And>},   //  4: Expr && Expr
    {{kExpr, 3}, infix<LTL::Or>},    //  5: Expr || Expr
    {{kExpr, 3}, infix<LTL::If>},    //  6: Expr -> Expr
    {{kExpr, 3}, infix<LTL::Iff>},   //  7: Expr == Expr
    {{kExpr, 3}, infix<LTL::Xor>},   //  8: Expr != Expr
    {{kExpr, 2}, prefix<LTL::Not>},  //  9: ! Expr
    {{kExpr, 3}, parenthesised},     // 10: ( Expr )
    {{kExpr, 3}, infix<LTL::U>},     // 11: Expr U Expr
    {{kExpr, 3}, infix<LTL::W>},     // 12: Expr W Expr
    {{kExpr, 2}, prefix<LTL::X>},    // 13: X Expr
    {{kExpr, 2}, prefix<LTL::G>},    // 14: G Expr
    {{kExpr, 2}, prefix<LTL::F>},    // 15: F Expr
    {{kExpr, 1}, proposition},       // 16: identifier
    {{kExpr, 1}, constant<true>},    // 17: True
    {{kExpr, 1}, constant<false>},   // 18: False
}};

}  // namespace

Symbol terminal_of(const Lexer::Token& token) {
  // The terminals follow the order of the token kinds, except that True comes before False.
  if (token.kind == Lexer::TokenTrue) return kTrue;
  if (token.kind == Lexer::TokenFalse) return kFalse;
  return static_cast<Symbol>(kTrue + static_cast<int>(token.kind));
}

Rule rule_shape(int rule) { return kProductions.at(rule - 1).shape; }

LrAbsSyn lrReduction(int rule, Values values) { return kProductions.at(rule - 1).action(values); }

void lrInternalError() { internal_error("Parser", "a value of the wrong kind is on the stack"); }

}  // namespace Parser
