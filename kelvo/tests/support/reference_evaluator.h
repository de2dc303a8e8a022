#pragma once

#include <random>
#include <set>
#include <string>
#include <vector>

namespace kelvo::testing {

// An infinite word: the prefix, then the loop for ever. A letter is the set of atoms that hold.
struct lasso {
  using letter = std::set<std::string>;

  std::vector<letter> prefix;
  std::vector<letter> loop;  // Not empty.

  size_t length() const { return prefix.size() + loop.size(); }
  const letter& at(size_t position) const;
  // The position after `position`, in 0 .. length() - 1.
  size_t successor(size_t position) const;
};

// A word over the atoms with up to three letters before the loop and up to three in it.
lasso random_lasso(std::mt19937& random, const std::vector<std::string>& atoms);

// Whether the formula holds on the word, by the fixpoints of its temporal operators over the
// positions of the word. Shares nothing with kelvo but the parser.
bool reference_holds(const std::string& text, const lasso& word);

}  // namespace kelvo::testing
