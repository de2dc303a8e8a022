#include "program/conflict_files.h"

#include <utility>

#include "reader/text_file.h"
#include "support/console.h"
#include "tableau/set_aux.h"

namespace Main {
namespace {

void write_line(const Set<std::string_view>& conjuncts, TextWriter& out) {
  std::string_view separator = "";
  for (std::string_view text : conjuncts)
    out << std::exchange(separator, kConjunctSeparator) << text;
  out << "\n";
}

}  // namespace

// A file is determined by the text of its conflict and begins with it, and a line with its first
// conjunct. Whatever follows such a text (a blank or a line feed) sorts before anything that could
// continue it, so files order as their conflicts' texts do, and lines as their lists of conjuncts.
ConflictTexts::ConflictTexts(OutputSyntax syntax, const FormulaSet& domain, const FormulaSet& goals,
                             const FormulaSet& conflicts)
    : texts_(domain.unite(goals).unite(conflicts), syntax_of(syntax)),
      conflicts_(texts_of(conflicts)) {
  const FormulaSet specification = domain.unite(goals);
  specification_ = texts_of(specification);
  for (Formula goal : goals) without_goal_.push_back(texts_of(SetAux::remove(specification, goal)));
}

void ConflictTexts::write(size_t index, TextWriter& out) const {
  const Conjuncts conflict = {conflicts_[index]};
  write_line(conflict, out);
  write_line(specification_.unite(conflict), out);
  std::vector<Conjuncts> lines;
  for (const Conjuncts& rest : without_goal_) lines.push_back(rest.unite(conflict));
  for (const Conjuncts& line : Set<Conjuncts>(std::move(lines))) write_line(line, out);
}

ConflictTexts::Conjuncts ConflictTexts::texts_of(const FormulaSet& formulas) const {
  return formulas.map([this](Formula formula) { return texts_[formula]; });
}

void write_conflict_files(const std::string& prefix, const ConflictTexts& texts) {
  for (size_t i = 0; i < texts.size(); ++i) {
    write_text_file(prefix + std::to_string(texts.size() - i) + ".ltl",
                    [&](TextWriter& out) { texts.write(i, out); });
  }
  Console::print_line("All the conflicts have been written.");
}

std::string conflict_text(OutputSyntax syntax, const FormulaSet& domain, const FormulaSet& goals,
                          Formula conflict) {
  const ConflictTexts texts(syntax, domain, goals, {conflict});
  return TextWriter::to_string([&](TextWriter& out) { texts.write(0, out); });
}

std::string conjunction_text(const FormulaSet& formulas, OutputSyntax syntax) {
  if (formulas.empty()) return "True";
  return join_conjuncts(
      formulas.map(syntax == OutputSyntax::kelvo ? translate_to_kelvo : translate_to_pltl));
}

std::string join_lines(std::span<const std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append("\n");
  return text;
}

}  // namespace Main
