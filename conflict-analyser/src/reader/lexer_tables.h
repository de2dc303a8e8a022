// The scanner's automaton, which reads UTF-8 bytes, as packed tables.
#pragma once

#include <array>
#include <cstdint>

namespace Lexer {

inline constexpr int kLexStates = 39;
inline constexpr int kLexSlots = 989;
inline constexpr int kLexStart = 0;
inline constexpr int kNoTransition = -1;

// What entering a state completes: nothing, a stretch to skip, or a token.
struct LexAccept {
  enum Kind { LexAccNone, LexAccSkip, LexAcc };

  Kind kind;
  int rule;  // For LexAcc: the rule whose `lex_action` makes the token.
};

// The entry of state s for byte b lies in slot lex_base[s] + b, if lex_check holds b there, and
// leads to the state in lex_next. Every other byte leads to lex_default[s].
struct LexTables {
  std::array<int16_t, kLexStates> lex_base;
  std::array<int16_t, kLexStates> lex_default;
  std::array<int16_t, kLexSlots> lex_check;
  std::array<int16_t, kLexSlots> lex_next;
  std::array<LexAccept, kLexStates> lex_accept;
};

extern const LexTables kLexTables;

// The next state, or kNoTransition.
inline int lex_transition(int state, unsigned char byte) {
  const int slot = kLexTables.lex_base[state] + byte;
  const bool is_explicit = slot >= 0 && kLexTables.lex_check[slot] == byte;
  return is_explicit ? kLexTables.lex_next[slot] : kLexTables.lex_default[state];
}

}  // namespace Lexer
