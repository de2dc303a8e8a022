/*
 * Writes formulas into one shared buffer by expanding the patterns of a syntax. The constructor
 * takes the formulas in descending order of id, and rendering uses an explicit stack, so deep
 * nesting does not exhaust the call stack. Each finished subformula leaves its extent behind,
 * which serves both lookups and later copies.
 */
#include "tableau/formula_text.h"

#include <algorithm>
#include <vector>

#include "support/failure.h"

namespace {

std::string_view printed_pattern(Formula::Kind kind) {
  switch (kind) {
    using enum Formula::Kind;
    case And:
      return "($1 && $2)";
    case Or:
      return "($1 || $2)";
    case If:
      return "($1 -> $2)";
    case Iff:
      return "($1 == $2)";
    case Xor:
      return "($1 != $2)";
    case Not:
      return "!$1";
    case TrueConst:
      return "True";
    case FalseConst:
      return "False";
    case U:
      return "($1 U $2)";
    case W:
      return "($1 W $2)";
    case X:
      return "X ($1)";
    case G:
      return "G ($1)";
    case F:
      return "F ($1)";
    case Prop:
      break;
  }
  return {};
}

}  // namespace

// constinit guarantees that this is ready before any dynamic initialisation, so static objects
// elsewhere may already print formulas.
constinit const Syntax kPrintedForm = {printed_pattern,
                                       [](const std::string& name) { return name; }};

FormulaTexts::FormulaTexts(std::span<const Formula> formulas, const Syntax& syntax) {
  std::vector<Formula> parents_first(formulas.begin(), formulas.end());
  // An operand has a smaller id than its parent. Given p and (p && q), the conjunction is rendered
  // first and p is then found as a slice of it.
  std::ranges::sort(parents_first, [](Formula a, Formula b) { return a.id() > b.id(); });
  for (Formula formula : parents_first) {
    if (extents_.find(formula) == nullptr) render(formula, syntax);
  }
}

std::string_view FormulaTexts::operator[](Formula formula) const {
  const Extent* extent = extents_.find(formula);
  if (extent == nullptr) missing_value("FormulaTexts");
  return std::string_view(buffer_).substr(extent->start, extent->length);
}

void FormulaTexts::render(Formula formula, const Syntax& syntax) {
  struct Unfinished {
    Formula formula;
    size_t start;
    std::string_view rest_of_pattern;
  };
  std::vector<Unfinished> open;
  const auto begin = [&](Formula next) {
    if (const Extent* known = extents_.find(next)) {
      // Extents are offsets and not views because the buffer may move as it grows.
      buffer_.append(buffer_, known->start, known->length);
      return;
    }
    open.push_back({next, buffer_.size(), syntax.pattern(next.kind())});
    // A proposition has an empty pattern, so the next turn of the loop closes it right after its
    // name.
    if (next.is(Formula::Kind::Prop)) buffer_ += syntax.spell(next.name());
  };

  begin(formula);
  while (!open.empty()) {
    // These references point into `open`, and `begin` may push to it. The pattern must therefore
    // be advanced before that call, and none of them may be used after it.
    auto& [current, start, rest] = open.back();
    for (; !rest.empty() && rest.front() != '$'; rest.remove_prefix(1)) buffer_ += rest.front();
    if (rest.empty()) {
      extents_[current] = {start, buffer_.size() - start};
      open.pop_back();
    } else {
      const Formula operand = rest[1] == '1' ? current.first() : current.second();
      rest.remove_prefix(2);
      begin(operand);
    }
  }
}

std::string formula_text(Formula formula, const Syntax& syntax) {
  return std::string(FormulaTexts({&formula, 1}, syntax)[formula]);
}
