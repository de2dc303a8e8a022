// The texts of formula sets; see also `kelvo_formula::to_string`.
#pragma once

#include "formula/kelvo_formula.h"

namespace kelvo {

// The text of each element, with `terminator` after it.
std::string element_texts(const kf_prt_set& set, std::string_view terminator);

// The same between braces.
inline std::string set_text(const kf_prt_set& set, std::string_view terminator = ",") {
  return "{" + element_texts(set, terminator) + "}";
}

}  // namespace kelvo
