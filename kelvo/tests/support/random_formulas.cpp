/*
 * Writes random formulas as text by splitting a budget of operators between the operands. The
 * public methods set _temporal_left, which the recursive calls share and use up, so the limit
 * holds for the whole text and not for each branch.
 */
#include "tests/support/random_formulas.h"

#include <algorithm>

namespace kelvo::testing {

std::string random_formulas::formula(int size, int temporal) {
  _temporal_left = temporal;
  return grow(size);
}

std::string random_formulas::requirements(int temporal) {
  static const std::string prefixes[] = {"",   "G ",   "G ",   "G ",     "G ",    "G F ",
                                         "F ", "X G ", "F G ", "G X F ", "X X G "};
  _temporal_left = temporal;
  std::string text = grow(below(3));
  while (_temporal_left > 0) {
    const std::string& prefix = prefixes[below(std::size(prefixes))];
    // Each operator in a prefix is followed by one space, so "G X F " costs 3. The budget can fall
    // below zero, which grow() treats as used up.
    _temporal_left -= std::ranges::count(prefix, ' ');
    text += " & " + prefix + grow(below(5));
  }
  return text;
}

std::string random_formulas::grow(int size) {
  static const char* const leaves[] = {"a", "b", "c", "!a", "!b", "!c"};
  static const char* const connectives[] = {" & ", " & ", " | ", " | ", " -> ", " <-> "};
  if (size == 0 && _with_constants && below(40) == 0) return below(2) == 0 ? "true" : "false";
  if (size == 0) return leaves[below(6)];
  if (_temporal_left > 0 && below(2) == 0) return temporal_operator(size);
  if (below(10) == 0) return "!" + grow(size - 1);
  // This operator takes one of size, and the operands share the rest: for size 4 and left_size 1
  // the right one gets 2.
  const int left_size = below(size);
  std::string text = "(" + grow(left_size);
  text += connectives[below(6)];
  return text + grow(size - 1 - left_size) + ")";
}

std::string random_formulas::temporal_operator(int size) {
  static const char* const operators[] = {"X ", "X ", "X ", "F ", "G ", " U ", " R "};
  --_temporal_left;
  const std::string op = operators[below(7)];
  // A leading space marks the binary operators. The others have no left operand and pass the whole
  // rest on.
  const int left_size = op.starts_with(' ') ? below(size) : 0;
  const std::string left = op.starts_with(' ') ? grow(left_size) : "";
  return "(" + left + op + grow(size - 1 - left_size) + ")";
}

}  // namespace kelvo::testing
