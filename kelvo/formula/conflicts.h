// Syntactic conflicts between conjuncts; see also `kelvo_formula::is_conflict`.
#pragma once

#include "formula/kelvo_formula.h"

namespace kelvo {

// Whether two of the simplified formulas are in conflict.
bool has_conflict(const kf_prt_set& conjuncts);

// Whether one of `first` is in conflict with one of `second`; all are simplified.
bool has_conflict(const kf_prt_set& first, const kf_prt_set& second);

}  // namespace kelvo
