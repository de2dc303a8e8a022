/*
 * Splits a specification into its domain and goal sections and parses each into a set of formulas.
 * Comment lines must go first, because the lines of a section are joined without line feeds, and
 * the scanner ends a comment only at a line feed.
 */
#include "reader/dom_goals_parser.h"

#include <algorithm>
#include <vector>

#include "reader/key_word.h"
#include "reader/parser.h"

namespace DomGoalsParser {
namespace {

using Lines = std::vector<std::string_view>;

Lines lines_of(std::string_view text) {
  Lines lines;
  while (!text.empty()) {
    lines.push_back(text.substr(0, text.find('\n')));
    // The last line may lack a line feed, hence the minimum. A line feed at the very end adds no
    // empty line.
    text.remove_prefix(std::min(lines.back().size() + 1, text.size()));
  }
  return lines;
}

// The position of the header, or the number of lines if there is none.
size_t find_header(const Lines& lines, std::string_view key) {
  const auto is_header = [&](std::string_view line) { return begins_with_word(line, key); };
  return std::ranges::find_if(lines, is_header) - lines.begin();
}

std::string section_text(const Lines& lines, size_t header, size_t other_header) {
  std::string text;
  for (size_t i = header + 1; i < lines.size() && i != other_header; ++i) text += lines[i];
  return text;
}

FormulaSet parse_section(const std::string& text) {
  // The grammar has no empty Spec, so an empty text would be a parse error.
  return text.empty() ? FormulaSet() : FormulaSet(Parser::parseSpecification(text));
}

}  // namespace

std::pair<FormulaSet, FormulaSet> parseDOMandGOALS(std::string_view text) {
  const auto [domain_text, goal_text] = split_DOM_and_GOALS(remove_comments(text));
  const FormulaSet domain = parse_section(domain_text);
  return {domain, parse_section(goal_text)};
}

std::string remove_comments(std::string_view text) {
  std::string kept;
  for (std::string_view line : lines_of(text)) {
    if (!line.starts_with("--")) kept.append(line).append("\n");
  }
  return kept;
}

std::pair<std::string, std::string> split_DOM_and_GOALS(std::string_view text) {
  const Lines lines = lines_of(text);
  const size_t domain = find_header(lines, "DOM"), goals = find_header(lines, "GOAL");
  return {section_text(lines, domain, goals), section_text(lines, goals, domain)};
}

}  // namespace DomGoalsParser
