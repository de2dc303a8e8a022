// The scanner: cuts a text into tokens by longest match.
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "reader/lexer_tables.h"
#include "reader/token.h"

namespace Lexer {

// The tokens of `text`. Fails with "lexical error" at a place where no lexeme starts.
std::vector<Token> lexScanTokens(std::string_view text);
inline std::vector<Token> scanTokens(std::string_view text) { return lexScanTokens(text); }

// A position in the text: the bytes not yet read.
using LexInput = std::string_view;

// The next byte and the position after it.
std::optional<std::pair<unsigned char, LexInput>> lexGetByte(LexInput input);

// The longest lexeme met on a walk of the automaton.
struct LexLastAcc {
  LexAccept accept = {LexAccept::LexAccNone, 0};
  LexInput after = {};
  size_t length = 0;  // In characters.
};

// Walks from `state` for as long as there are transitions, `length` characters having been read.
// Returns the last lexeme completed (or `last`) and the position where the walk stopped.
std::pair<LexLastAcc, LexInput> lex_scan_tkn(size_t length, LexInput input, int state,
                                             LexLastAcc last);

struct LexReturn {
  enum Kind { LexEOF, LexError, LexSkip, LexToken };

  Kind kind;
  LexLastAcc match = {};
};

// What stands at one position.
LexReturn lexScanUser(LexInput input, int start_state);

}  // namespace Lexer
