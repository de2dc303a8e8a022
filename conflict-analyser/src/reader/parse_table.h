// The LALR(1) table of the grammar. It gives the operators these levels, tightest first: the prefix
// operators; && and ||; ->, == and !=; U and W. All infix operators group from the left.
#pragma once

#include <cstdint>

#include "reader/grammar.h"

namespace Parser {

inline constexpr int kParseStates = 36;
inline constexpr int kParseStart = 0;

struct LrAction {
  enum Kind : uint8_t { Fail, Shift, Goto, Reduce, Accept };

  Kind kind = Fail;
  int argument = 0;  // The state of a Shift or Goto; the rule of a Reduce.
};

// The entry of the state for the symbol, or else the default of the state.
LrAction action(int state, Symbol symbol);

}  // namespace Parser
