// Whole runs on one formula: the first argument or, without one, a line of standard input after a
// prompt. Each prints its result on standard output and throws what `report_failures` reports.
#pragma once

namespace kelvo {

// "sat" or "unsat" by `nondeter_checker`. This is the kelvo program.
void nondeter_sat(int argc, char** argv);
// "sat" or "unsat" by `sat_solver`, over infinite and over finite traces.
void sat(int argc, char** argv);
void ltlf_sat(int argc, char** argv);
// The disjunctive normal form. Standard input is reopened on the file tests/in.
void dnf(int argc, char** argv);
// The Buchi automaton as a never claim.
void buchi(int argc, char** argv);

void print_help();
// Seconds since the epoch.
double current_time();

}  // namespace kelvo
