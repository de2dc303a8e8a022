#include "checking/entry_routines.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "checking/buchi_automata.h"
#include "checking/deep_stack.h"
#include "checking/nondeter_checker.h"
#include "checking/sat_solver.h"
#include "formula/failure.h"
#include "formula/messages.h"

namespace kelvo {
namespace {

// One line without its line end. A read error counts as no line: part of a line, cut off by it,
// may well be a formula, but it is another one.
std::optional<std::string> read_line(std::FILE* stream) {
  std::string line;
  int character = 0;
  while ((character = getc_unlocked(stream)) != EOF && character != '\n') line.push_back(character);
  if (std::ferror(stream) || (character == EOF && line.empty())) return std::nullopt;
  return line;
}

// A formula of several words that the shell split would otherwise be read as its first word.
void check_argument_count(int argc) {
  if (argc <= 2) return;
  throw input_error("the formula must be one argument: put it in quotes (" +
                    convert_to_string(argc - 1) + " arguments were given)");
}

std::string read_formula_text(int argc, char** argv) {
  check_argument_count(argc);
  if (argc > 1) return argv[1];
  std::cout << "please input the formula:" << std::endl;
  // The verdict could not be printed either.
  if (!std::cout) throw file_error("standard output");
  std::optional<std::string> line = read_line(stdin);
  if (!line) throw run_error("Error: read input!");
  return std::move(*line);
}

void run_on_input(int argc, char** argv, void (*routine)(const std::string& in)) {
  const std::string in = read_formula_text(argc, argv);
  run_on_deep_stack(in.size(), [&] { routine(in); });
}

// The routines run on a thread of their own, and this is where they see a write fail.
void print_line(const std::string& text) {
  std::cout << text << '\n';
  flush_standard_output();
}

void print_verdict(bool satisfiable) { print_line(satisfiable ? "sat" : "unsat"); }

}  // namespace

void nondeter_sat(int argc, char** argv) {
  run_on_input(argc, argv, [](const std::string& in) {
    nondeter_checker checker(kelvo_formula(in).unique()->simplify());
    print_verdict(checker.check());
    kelvo_formula::destroy();
  });
}

void sat(int argc, char** argv) {
  run_on_input(argc, argv, [](const std::string& in) {
    print_verdict(sat_solver().sat(kelvo_formula(in).unique()->classify()));
  });
}

void ltlf_sat(int argc, char** argv) {
  run_on_input(argc, argv, [](const std::string& in) {
    print_verdict(sat_solver().satLTLf(kelvo_formula(in, true).unique()->simplify()));
  });
}

void dnf(int argc, char** argv) {
  if (std::freopen("tests/in", "r", stdin) == nullptr) {
    throw run_error("Error: read the file tests/in!");
  }
  run_on_input(argc, argv, [](const std::string& in) { print_line(dnf_formula(in).to_string()); });
}

void buchi(int argc, char** argv) {
  run_on_input(argc, argv,
               [](const std::string& in) { print_line(buchi_automata(in).to_neverclaim()); });
}

void print_help() {
  std::cout << "\n\tThe parameters of Kelvo are listed as follows:\n"
               "\n\t\t-l -c (-e)\t\tLTL satisfiability checking (default). An evidence is shown if "
               "'-e' is given and the formula is satisfiable.;\n"
               "\n\t\t-f -c (-e)\t\tLTLf satisfiability checking. An evidence is given if '-e' is "
               "given and the formula is satisfiable.;\n"
               "\n\t\t-l -b\t\tLTL-to-Buchi translation.\n"
               "\n\t\t-h\t\t Help information\n"
               "\n\t\twhere every parameter has the meaning of:\n"
               "\t\t-l\t\tThe input is an LTL formula;\n"
               "\t\t-f\t\tThe input is an LTLf formula;\n"
               "\t\t-c\t\tDo the satisfiability checking;\n"
               "\t\t-e\t\tShow an evidence for the satisfiable formula;\n"
               "\t\t-b\t\tGenerate the Buchi automaton;\n";
}

double current_time() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() / 1e6;
}

}  // namespace kelvo
