// One run of conflict-analyser, from the command line to the conflict files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "program/output_syntax.h"
#include "tableau/tableaux.h"

namespace Main {

// Missing from the command line, an argument ends the run only when its value is needed.
using Argument = std::optional<std::string>;

// `arguments`: spec_file conflict_dir [syntax_flag]
void main(const std::vector<std::string>& arguments);

void run_analysis(const Argument& spec_file, const Argument& conflict_dir, OutputSyntax syntax);

// Prints "(#nodes= N, #trans= M) " without a line end.
void print_tableau_size(const Tableaux::Tableaux& t);

}  // namespace Main
