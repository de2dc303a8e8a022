/*
 * Splits formula text into tokens, one per call, with the caller's view as the only position: each
 * token is cut off its front, so repeated calls walk through the text until it is empty. A token
 * that starts with a letter or underscore is taken whole and looked up among the keywords;
 * anything else is matched against the symbols. Token values are views into that text, which must
 * outlive them.
 */
#include "formula/scanner.h"

#include <algorithm>

#include "formula/failure.h"

namespace kelvo {
namespace {

struct lexeme {
  std::string_view text;
  int code;
};

constexpr lexeme keywords[] = {
    {"R", eRELEASE},   {"V", eRELEASE},   {"U", eUNTIL},     {"F", eFUTURE},  {"G", eGLOBALLY},
    {"X", eNEXT},      {"W", eWNEXT},     {"true", eTRUE},   {"True", eTRUE}, {"TRUE", eTRUE},
    {"false", eFALSE}, {"False", eFALSE}, {"FALSE", eFALSE},
};

// A symbol stands before every symbol that is a prefix of it.
constexpr lexeme symbols[] = {
    {"(", left_parenthesis},
    {")", right_parenthesis},
    {"&&", eAND},
    {"&", eAND},
    {"||", eOR},
    {"|", eOR},
    {"!", eNOT},
    {"~", eNOT},
    {"->", eIMPLIES},
    {"<->", eEQUIV},
    {"<>", eFUTURE},
    {"[]", eGLOBALLY},
    {"1", eTRUE},
    {"0", eFALSE},
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool begins_word(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool continues_word(char c) { return begins_word(c) || (c >= '0' && c <= '9'); }

std::string_view take_while(std::string_view& text, bool (*belongs)(char)) {
  const std::string_view taken(text.begin(), std::ranges::find_if_not(text, belongs));
  text.remove_prefix(taken.size());
  return taken;
}

int word_code(std::string_view word) {
  // Only a whole word matches, so `X` is an operator while `Xp` is an identifier.
  const auto* keyword = std::ranges::find(keywords, word, &lexeme::text);
  return keyword == std::end(keywords) ? eVAR : keyword->code;
}

}  // namespace

int yylex(YYSTYPE& value, std::string_view& text) {
  take_while(text, is_blank);
  if (text.empty()) return end_of_text;
  if (begins_word(text.front())) {
    value = take_while(text, continues_word);
    return word_code(value);
  }
  for (const lexeme& symbol : symbols) {
    // The first match wins, so `&&&` gives `&&` and then `&`.
    if (text.starts_with(symbol.text)) {
      text.remove_prefix(symbol.text.size());
      return symbol.code;
    }
  }
  throw input_error(std::string("Unrecognized symbol: \033[34m") + text.front() + "\033[0m");
}

}  // namespace kelvo
