// The specification file at the level of lines: comment lines, headers and sections.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "tableau/formula.h"

namespace DomGoalsParser {

// The domain properties and the goals. A fault in the domain section is reported first.
std::pair<FormulaSet, FormulaSet> parseDOMandGOALS(std::string_view text);

// The lines that do not begin with "--", each followed by a line feed.
std::string remove_comments(std::string_view text);

// The domain text and the goal text. The first line that begins with "DOM" and the first that
// begins with "GOAL", in any letter case, are the headers. A section runs to the other header or to
// the end, and its lines are joined with nothing between them.
std::pair<std::string, std::string> split_DOM_and_GOALS(std::string_view text);

}  // namespace DomGoalsParser
