#include "reader/lexer_tables.h"

namespace Lexer {
namespace {

constexpr std::array<int16_t, kLexStates> kBases = {
    -8, -39, -94,  -93, -52, -11, -105, -106, 117, -102, -95, 0, 230,
    0,  295, -110, -23, 551, 487, 0,    7,    733, 0,    0,   0, 0,
    0,  0,   0,    -40, 0,   -75, 0,    0,    0,   0,    0,   0, 705};

constexpr std::array<int16_t, kLexStates> kDefaults = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 13, 13, 19, 19, -1, -1, 21, 21, 21,
    -1, 21, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// In `state`, the bytes `first` to `last` lead to `next`.
struct Entry {
  int state;
  int16_t first;
  int16_t last;
  int16_t next;
};

// clang-format off
constexpr Entry kEntries[] = {
    // At the start of a lexeme.
    {0, 0x09, 0x0D, 20}, {0, 0x20, 0x20, 20}, {0, '!', '!', 29}, {0, '&', '&', 16},
    {0, '(', '(', 35}, {0, ')', ')', 36}, {0, '-', '-', 1}, {0, ';', ';', 37}, {0, '=', '=', 4},
    {0, 'F', 'F', 31}, {0, 'G', 'G', 32}, {0, 'T', 'T', 9}, {0, 'U', 'U', 33}, {0, 'W', 'W', 34},
    {0, 'X', 'X', 30}, {0, 'a', 'z', 38}, {0, '|', '|', 15},
    // After "-".
    {1, '-', '-', 21}, {1, '>', '>', 26},
    // After "Fals".
    {2, 'e', 'e', 22},
    // After "Tru".
    {3, 'e', 'e', 23},
    // After "=".
    {4, '=', '=', 27},
    // In a character of a comment, two bytes to come.
    {5, 0x80, 0x80, 17}, {5, 0x81, 0xFF, 19},
    // After "Fal".
    {6, 's', 's', 2},
    // After "Tr".
    {7, 'u', 'u', 3},
    // In a character of a comment, three bytes to come.
    {8, 0x80, 0x80, 5}, {8, 0x81, 0xFF, 13},
    // After "T".
    {9, 'r', 'r', 7},
    // After "Fa".
    {10, 'l', 'l', 6},
    // In a character of a comment, three bytes to come.
    {12, 0x8F, 0x8F, 14}, {12, 0x90, 0xFF, -1},
    // In a character of a comment, two bytes to come.
    {14, 0xBF, 0xBF, 18}, {14, 0xC0, 0xFF, -1},
    // After "|".
    {15, '|', '|', 25},
    // After "&".
    {16, '&', '&', 24},
    // In a character of a comment, one byte to come.
    {17, 0x00, 0x7F, -1},
    // In a character of a comment, one byte to come.
    {18, 0xC0, 0xFF, -1},
    // In white space.
    {20, 0x09, 0x0D, 20}, {20, 0x20, 0x20, 20},
    // In a comment.
    {21, 0x0A, 0x0A, -1}, {21, 0x80, 0xC1, -1}, {21, 0xC2, 0xC2, 17}, {21, 0xC3, 0xDE, 19},
    {21, 0xDF, 0xDF, 18}, {21, 0xE0, 0xE0, 5}, {21, 0xE1, 0xEE, 13}, {21, 0xEF, 0xEF, 14},
    {21, 0xF0, 0xF0, 8}, {21, 0xF1, 0xF3, 11}, {21, 0xF4, 0xF4, 12}, {21, 0xF5, 0xFF, -1},
    // After "!".
    {29, '=', '=', 28},
    // After "F".
    {31, 'a', 'a', 10},
    // In an identifier.
    {38, '\'', '\'', 38}, {38, '0', '9', 38}, {38, '_', '_', 38}, {38, 'a', 'z', 38},
};
// clang-format on

// States below 20 accept nothing, 20 and 21 skip, and state 20 + n completes token rule n.
constexpr LexAccept accept_of(int state) {
  const int rule = state - 20;
  if (rule < 0) return {LexAccept::LexAccNone, 0};
  return {rule < 2 ? LexAccept::LexAccSkip : LexAccept::LexAcc, rule};
}

constexpr LexTables pack_tables() {
  LexTables tables = {kBases, kDefaults, {}, {}, {}};
  tables.lex_check.fill(-1);
  for (const Entry& entry : kEntries) {
    for (int16_t byte = entry.first; byte <= entry.last; ++byte) {
      tables.lex_check.at(kBases[entry.state] + byte) = byte;
      tables.lex_next.at(kBases[entry.state] + byte) = entry.next;
    }
  }
  for (int state = 0; state < kLexStates; ++state) tables.lex_accept[state] = accept_of(state);
  return tables;
}

}  // namespace

constinit const LexTables kLexTables = pack_tables();

}  // namespace Lexer
