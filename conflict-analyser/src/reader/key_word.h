#pragma once

#include <algorithm>
#include <string_view>

// Whether `text` begins with the upper-case word `key` in any letter case. ASCII is enough as long
// as the key has no I or S, the only capitals that other letters map to.
inline bool begins_with_word(std::string_view text, std::string_view key) {
  return std::ranges::equal(text.substr(0, key.size()), key, [](char c, char upper) {
    return c == upper || c == upper - 'A' + 'a';
  });
}
