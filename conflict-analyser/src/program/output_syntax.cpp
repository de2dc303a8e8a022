/*
 * Turns formulas into text in two syntaxes, each a pair of functions: one gives the pattern for an
 * operator, the other the spelling of a name. The pltl patterns fall back on the kelvo ones, and
 * those on the shared printed form, so a change lower down also shows higher up wherever the kind
 * isn't overridden.
 */
#include "program/output_syntax.h"

#include <algorithm>

namespace Main {
namespace {

using Kind = Formula::Kind;

// Neither syntax has a weak until or an exclusive or, so those are spelled out.
std::string_view kelvo_pattern(Kind kind) {
  switch (kind) {
    case Kind::And:
      return "($1 & $2)";
    case Kind::Or:
      return "($1 | $2)";
    case Kind::Iff:
      return "($1 <-> $2)";
    case Kind::Xor:
      return "~($1 <-> $2)";
    case Kind::Not:
      return "~$1";
    case Kind::W:
      // The left operand stands here twice, so its text doubles with each W nested on the left.
      return "( G ($1) | ($1 U $2))";
    default:
      return kPrintedForm.pattern(kind);
  }
}

std::string_view pltl_pattern(Kind kind) {
  switch (kind) {
    case Kind::If:
      return "($1 => $2)";
    case Kind::Iff:
      return "($1 <=> $2)";
    case Kind::Xor:
      return "~($1 <=> $2)";
    default:
      return kelvo_pattern(kind);
  }
}

// The scanner reads only the capitalised True and False as constants, so a proposition can be
// called "true". It becomes "Qtrue", and "p''" becomes "QpPP".
std::string kelvo_name(const std::string& name) {
  if (name != "true" && name != "false" && name.find('\'') == std::string::npos) return name;
  std::string renamed = "Q" + name;
  std::ranges::replace(renamed, '\'', 'P');
  return renamed;
}

constexpr Syntax kKelvo = {kelvo_pattern, kelvo_name};
constexpr Syntax kPltl = {pltl_pattern, [](const std::string& name) { return name; }};

}  // namespace

const Syntax& syntax_of(OutputSyntax choice) {
  return choice == OutputSyntax::kelvo ? kKelvo : kPltl;
}

std::string translate_to_kelvo(Formula formula) { return formula_text(formula, kKelvo); }

std::string translate_to_pltl(Formula formula) { return formula_text(formula, kPltl); }

std::string join_conjuncts(std::span<const std::string> texts) {
  std::string joined;
  // Empty only before the first text, so "a" and "b" give "a & b" and no texts give an empty
  // string.
  std::string_view separator;
  for (const std::string& text : texts) {
    joined.append(std::exchange(separator, kConjunctSeparator)).append(text);
  }
  return joined;
}

}  // namespace Main
