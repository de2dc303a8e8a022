// What the DOT texts of tableaux and of models have in common.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tableau/formula.h"

namespace DotLayout {

inline constexpr std::string_view kHeader = "digraph {\n";
inline constexpr std::string_view kFooter = "\n}";
inline constexpr std::string_view kLabelEnd = "\"];";
inline constexpr std::string_view kArrow = " -> ";

// a, a line feed, b.
std::string line_join(const std::string& a, const std::string& b);

// The order of the lines of a label: longer texts first, and of equally long ones the greater.
bool label_order(std::string_view a, std::string_view b);

// The distinct printed forms of the formulas, in label order.
std::vector<std::string> order_flas(const FormulaSet& formulas);

std::string node_name(int64_t number);

// What stands between the name of a node and the text of its label.
std::string label_start(std::string_view shape);

// The label is `heading` followed by the lines of the formulas.
std::string node_line(int64_t number, std::string_view shape, const FormulaSet& formulas,
                      std::string_view heading = "");

std::string arc_line(int64_t source, int64_t target);

// The arc block of a relation: a line feed and the line of each arc, by source and then target.
template <class Arcs, class RenderArc>
std::string arc_block(const Arcs& arcs, RenderArc render_arc) {
  std::string block;
  for (const auto& [source, target] : arcs.toList()) {
    block.append("\n").append(render_arc(source, target));
  }
  return block;
}

// The whole text. In `arc_block` a line feed precedes every line.
std::string digraph(const Set<std::string>& node_lines, const std::string& arc_block);

}  // namespace DotLayout
