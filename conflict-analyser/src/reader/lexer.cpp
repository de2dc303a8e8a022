/*
 * Cuts a text into tokens by running the automaton repeatedly, each time from the end of the last
 * lexeme. One function walks the tables, the next classifies the outcome, and the top one collects
 * tokens, passes over white space and comments, and throws on an error.
 */
#include "reader/lexer.h"

#include "support/failure.h"

namespace Lexer {
namespace {

// False for the continuation bytes 0x80 to 0xBF, so that a UTF-8 character counts once.
bool starts_character(unsigned char byte) { return byte < 0x80 || byte >= 0xC0; }

}  // namespace

std::optional<std::pair<unsigned char, LexInput>> lexGetByte(LexInput input) {
  if (input.empty()) return std::nullopt;
  return std::pair(static_cast<unsigned char>(input.front()), input.substr(1));
}

std::pair<LexLastAcc, LexInput> lex_scan_tkn(size_t length, LexInput input, int state,
                                             LexLastAcc last) {
  for (;;) {
    const LexAccept accept = kLexTables.lex_accept[state];
    // The walk can go past an accepting state and then get stuck, so the last one is kept: "Fals"
    // yields F alone, and scanning resumes at "als", an identifier.
    if (accept.kind != LexAccept::LexAccNone) last = {accept, input, length};
    const auto next = lexGetByte(input);
    state = next ? lex_transition(state, next->first) : kNoTransition;
    if (state == kNoTransition) return {last, input};
    length += starts_character(next->first);
    input = next->second;
  }
}

LexReturn lexScanUser(LexInput input, int start_state) {
  const LexLastAcc last = lex_scan_tkn(0, input, start_state, {}).first;
  if (last.accept.kind == LexAccept::LexAcc) return {LexReturn::LexToken, last};
  if (last.accept.kind == LexAccept::LexAccSkip) return {LexReturn::LexSkip, last};
  // The start state accepts nothing, so a match has at least one byte and the caller's loop
  // advances.
  return {input.empty() ? LexReturn::LexEOF : LexReturn::LexError};
}

std::vector<Token> lexScanTokens(std::string_view text) {
  std::vector<Token> tokens;
  for (LexInput input = text;;) {
    const auto [kind, match] = lexScanUser(input, kLexStart);
    if (kind == LexReturn::LexEOF) return tokens;
    if (kind == LexReturn::LexError) throw Failure("lexical error");
    if (kind == LexReturn::LexToken) {
      // Tokens are ASCII, so their characters are bytes.
      tokens.push_back(lex_action(match.accept.rule, input.substr(0, match.length)));
    }
    input = match.after;
  }
}

}  // namespace Lexer
