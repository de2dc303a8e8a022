/*
 * Builds DOT text piece by piece: functions for single node and arc lines, and one that joins the
 * header, the node lines, a ready arc block and the footer. Formula texts and node lines pass
 * through sets, so equal texts appear once.
 */
#include "tableau/dot_layout.h"

#include <algorithm>

#include "tableau/formula_text.h"

namespace DotLayout {

std::string line_join(const std::string& a, const std::string& b) { return a + "\n" + b; }

// For example "!p" precedes "q" because it is longer, and "q" precedes "p" because it is the
// greater of two equally long texts.
bool label_order(std::string_view a, std::string_view b) {
  return a.size() != b.size() ? a.size() > b.size() : a > b;
}

std::vector<std::string> order_flas(const FormulaSet& formulas) {
  // Texts are compared here, not formulas: a proposition named True and the constant true share
  // one line.
  const Set<std::string> texts = formulas.map([](Formula formula) { return show(formula); });
  std::vector<std::string> lines(texts.begin(), texts.end());
  std::ranges::sort(lines, label_order);
  return lines;
}

std::string node_name(int64_t number) { return "n" + std::to_string(number); }

std::string label_start(std::string_view shape) {
  return " [shape=" + std::string(shape) + ", label=\"";
}

std::string node_line(int64_t number, std::string_view shape, const FormulaSet& formulas,
                      std::string_view heading) {
  std::string line = node_name(number).append(label_start(shape)).append(heading);
  for (const std::string& text : order_flas(formulas)) line.append(text).append("\n");
  return line.append(kLabelEnd);
}

std::string arc_line(int64_t source, int64_t target) {
  return node_name(source).append(kArrow).append(node_name(target));
}

std::string digraph(const Set<std::string>& node_lines, const std::string& arc_block) {
  std::string text(kHeader);
  for (const std::string& line : node_lines) text.append(line).append("\n");
  // The last node line, line_join and the arc block each bring a line feed, so two blank lines
  // separate nodes from arcs.
  return line_join(text, arc_block).append(kFooter);
}

}  // namespace DotLayout
