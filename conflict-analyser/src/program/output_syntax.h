// The two syntaxes in which conflict files are written. Every text is one line and delimits itself.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "tableau/formula_text.h"

namespace Main {

enum class OutputSyntax { kelvo, pltl };

const Syntax& syntax_of(OutputSyntax choice);

// A name that kelvo would misread ("true", "false", or one with a prime) gets the prefix "Q" and a
// "P" for each prime. Names in specifications have no capitals, so distinct names stay distinct.
std::string translate_to_kelvo(Formula formula);
std::string translate_to_pltl(Formula formula);

inline constexpr std::string_view kConjunctSeparator = " & ";

// The texts, in the given order, with " & " between them.
std::string join_conjuncts(std::span<const std::string> texts);

}  // namespace Main
