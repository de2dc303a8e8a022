// The grammar of a section: its symbols, its 18 rules and the values that they build.
#pragma once

#include <forward_list>
#include <span>
#include <variant>

#include "reader/token.h"
#include "tableau/formula.h"

namespace Parser {

// The numbers by which the parse table is indexed.
enum Symbol {
  kSpec = 4,  // Formulas separated by ";", with an optional ";" after the last.
  kExpr,      // One formula.
  kTrue,
  kFalse,
  kNot,
  kAnd,
  kOr,
  kImplies,
  kIff,
  kXor,
  kNext,
  kFuture,
  kGlobally,
  kUntil,
  kWUntil,
  kLParen,
  kRParen,
  kSemi,
  kVar,
  kEndOfInput,
};

Symbol terminal_of(const Lexer::Token& token);

// The value of a terminal, of a Spec or of an Expr.
using LrTerminal = const Lexer::Token*;
using LrAbsSyn4 = std::forward_list<Formula>;
using LrAbsSyn5 = Formula;
using LrAbsSyn = std::variant<LrTerminal, LrAbsSyn4, LrAbsSyn5>;

struct Rule {
  Symbol left_side;
  size_t length;
};

Rule rule_shape(int rule);

// The semantic action of a rule. It uses up the values of the right side, given from left to right.
LrAbsSyn lrReduction(int rule, std::span<LrAbsSyn> values);

// The parse table and the rules disagree; no input leads here.
[[noreturn]] void lrInternalError();

template <class Value>
Value& value_as(LrAbsSyn& value) {
  if (!std::holds_alternative<Value>(value)) lrInternalError();
  return std::get<Value>(value);
}

}  // namespace Parser
