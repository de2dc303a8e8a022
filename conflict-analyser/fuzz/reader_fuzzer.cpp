// On any text the reader gives two sets whose formulas read back from their printed form, or fails
// with one of its two messages. Every formula read stays in memory until the process ends, so
// scripts/fuzz.sh runs it with -fork=1, in child processes that each live at most 300 s.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "reader/dom_goals_parser.h"
#include "reader/parser.h"
#include "reader/utf8.h"
#include "support/failure.h"
#include "tableau/formula_text.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

FormulaSet read_formulas(std::string_view text) {
  try {
    const auto [domain, goals] = DomGoalsParser::parseDOMandGOALS(text);
    return domain.unite(goals);
  } catch (const Failure& failure) {
    const std::string_view message = failure.what();
    require(message == "lexical error" ||
            (message.starts_with("Parse error[") && message.ends_with("]")));
    return {};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!Lexer::is_utf8(text)) return 0;
  for (Formula formula : read_formulas(text)) {
    require(Parser::parseSpecification(show(formula)) == std::vector{formula});
  }
  return 0;
}
