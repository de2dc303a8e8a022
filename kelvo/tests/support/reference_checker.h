#pragma once

#include <string>

namespace kelvo::testing {

// Satisfiability by brute force over all truth assignments to the atoms and temporal subformulas.
// Shares nothing with kelvo but the parser. For formulas with up to about 16 of those.
bool reference_sat(const std::string& text);
bool reference_sat_finite(const std::string& text);

}  // namespace kelvo::testing
