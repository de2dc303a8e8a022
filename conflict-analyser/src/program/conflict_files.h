// The conflict files. Each line of one is a conjunction: the conflict alone; the specification and
// the conflict; and, for each goal, the specification without that goal and the conflict.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "program/output_syntax.h"
#include "support/text_writer.h"

namespace Main {

// The distinct file texts of some conflicts, in ascending order. They are written on demand: all
// together they can be far larger than memory.
class ConflictTexts {
 public:
  ConflictTexts(OutputSyntax syntax, const FormulaSet& domain, const FormulaSet& goals,
                const FormulaSet& conflicts);
  ConflictTexts(const ConflictTexts&) = delete;
  ConflictTexts& operator=(const ConflictTexts&) = delete;

  size_t size() const { return conflicts_.size(); }
  void write(size_t index, TextWriter& out) const;

 private:
  using Conjuncts = Set<std::string_view>;

  Conjuncts texts_of(const FormulaSet& formulas) const;

  FormulaTexts texts_;
  Conjuncts conflicts_;
  Conjuncts specification_;
  std::vector<Conjuncts> without_goal_;
};

// Writes the texts, the smallest first, to "<prefix><n>.ltl" with n counting down to 1, and
// reports.
void write_conflict_files(const std::string& prefix, const ConflictTexts& texts);

// The text of the file of one conflict.
std::string conflict_text(OutputSyntax syntax, const FormulaSet& domain, const FormulaSet& goals,
                          Formula conflict);

// The distinct texts of the formulas, in ascending order, joined by " & "; "True" for none.
std::string conjunction_text(const FormulaSet& formulas, OutputSyntax syntax);

// Every line followed by a line feed.
std::string join_lines(std::span<const std::string> lines);

}  // namespace Main
