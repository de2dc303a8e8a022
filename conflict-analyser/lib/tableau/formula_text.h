// Formulas as text: the printed form, and the machinery that other syntaxes share with it.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "support/hash_map.h"
#include "tableau/formula.h"

// A syntax gives the pattern of a formula's text, in which "$1" and "$2" stand for the texts of the
// operands. For a proposition it gives nothing; `spell` writes those.
struct Syntax {
  std::string_view (*pattern)(Formula::Kind);
  std::string (*spell)(const std::string& name);
};

// The syntax of specification files, DOT labels, console lines and messages.
extern const Syntax kPrintedForm;

// The texts of some formulas in one syntax. A subformula is rendered once and copied wherever it
// recurs, and its text is a part of the text of its parent rather than a string of its own.
class FormulaTexts {
 public:
  explicit FormulaTexts(std::span<const Formula> formulas, const Syntax& syntax = kPrintedForm);

  // The text of one of the formulas; it lasts as long as this object.
  std::string_view operator[](Formula formula) const;

 private:
  struct Extent {
    size_t start;
    size_t length;
  };

  void render(Formula formula, const Syntax& syntax);

  std::string buffer_;
  HashMap<Formula, Extent> extents_;
};

std::string formula_text(Formula formula, const Syntax& syntax);

// The printed form.
inline std::string show(Formula formula) { return formula_text(formula, kPrintedForm); }
