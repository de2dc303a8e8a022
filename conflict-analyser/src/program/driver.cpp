/*
 * Runs one analysis: the specification is read and parsed, a tableau is built from domain and
 * goals together and refined, and potential conflicts are sought only if nodes are left. Conflict
 * texts are then written to a directory that is replaced first. Progress and times go to the
 * console, and a dot file of each tableau to a fixed directory. Each stage takes the result of the
 * one before, so their order is fixed.
 */
#include "program/driver.h"

#include <array>
#include <chrono>

#include "conflict/conflict.h"
#include "program/conflict_directory.h"
#include "program/conflict_files.h"
#include "reader/dom_goals_parser.h"
#include "reader/key_word.h"
#include "reader/text_file.h"
#include "support/console.h"
#include "support/failure.h"
#include "tableau/construction.h"
#include "tableau/refinement.h"
#include "tableau/tableaux_dot.h"

namespace Main {
namespace {

using Instant = std::chrono::sys_time<std::chrono::microseconds>;

// Relative to the working directory; the trailing slash matters, as file names are appended
// directly.
const std::string kDotDirectory = "output/";

Instant now() {
  return std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
}

// Prints the time since `start` and returns its end.
Instant print_time(const std::string& label, Instant start) {
  const Instant end = now();
  Console::print_line(label + Console::duration_text(end - start));
  return end;
}

// The result refers into `argument`, so it must not outlive it.
const std::string& required(const Argument& argument, const std::string& name, int index) {
  if (!argument) {
    throw Failure("missing " + name + ": argument index " + std::to_string(index) +
                  " lies beyond the end of the argument list");
  }
  return *argument;
}

void write_dot_file(const std::string& name, const Tableaux::Tableaux& t) {
  write_text_file(kDotDirectory + name, [&](TextWriter& out) { Tableaux::write_dot(t, out); });
}

void finish_step(const Tableaux::Tableaux& t) {
  print_tableau_size(t);
  Console::print_line("done.");
}

Tableaux::Tableaux build_and_refine(const FormulaSet& specification, Instant start) {
  Console::print("Tableaux .. ");
  const auto raw = Tableaux::do_tableaux(Tableaux::make_tableaux(specification));
  finish_step(raw);
  // `start` is the start of the run, so this time includes reading and parsing.
  const Instant built = print_time("Tableau generation time: ", start);
  write_dot_file("tableaux_raw.dot", raw);

  Console::print("Refining tableaux .. ");
  auto refined = Tableaux::refine_tableaux(raw);
  finish_step(refined);
  // Counted from `built`, which was taken before the raw dot file was written, so that writing is
  // included.
  print_time("Tableu refinament time: ", built);
  return refined;
}

FormulaSet find_conflicts(const FormulaSet& specification, const Tableaux::Tableaux& refined) {
  write_dot_file("tableaux.dot", refined);
  const Instant start = now();
  FormulaSet conflicts = Conflict::potential_conflicts(specification, refined);
  print_time("Potential Conflicts time: ", start);
  return conflicts;
}

void save_conflicts(const ConflictTexts& texts, const std::string& directory,
                    const std::string& spec_path) {
  // With "output" as conflict directory the replacement fails, since the dot files' directory
  // would be lost.
  const std::array<ProtectedPath, 3> needed = {{{".", "the working directory"},
                                                {spec_path, "the specification file"},
                                                {kDotDirectory, kDotDirectory}}};
  // The directory is emptied before the first file is written. Three texts give C3.ltl, C2.ltl and
  // C1.ltl, in that order.
  write_conflict_files((replace_conflict_directory(directory, needed) / "C").string(), texts);
}

}  // namespace

void main(const std::vector<std::string>& arguments) {
  const auto argument = [&](size_t i) { return i < arguments.size() ? arguments[i] : Argument(); };
  // Only a list of exactly three can select pltl; with two or four arguments the syntax is kelvo,
  // whatever they say.
  const bool wants_pltl = arguments.size() == 3 && !begins_with_word(arguments[2], "TRUE");
  run_analysis(argument(0), argument(1), wants_pltl ? OutputSyntax::pltl : OutputSyntax::kelvo);
  Console::finish();
}

void run_analysis(const Argument& spec_file, const Argument& conflict_dir, OutputSyntax syntax) {
  const Instant start = now();
  const std::string spec_path = required(spec_file, "spec_file", 0);
  const auto [domain, goals] = DomGoalsParser::parseDOMandGOALS(read_text_file(spec_path));
  const FormulaSet specification = domain.unite(goals);
  Console::print_line("Specification Successfully Parsed (" + std::to_string(specification.size()) +
                      " formulas).");

  const Tableaux::Tableaux refined = build_and_refine(specification, start);
  // No node left after refinement means inconsistency; tableaux.dot is then not written.
  if (refined.nodes.empty()) {
    Console::print_line("STRONG conflict detected. The specification is inconsistent.");
  } else if (const auto conflicts = find_conflicts(specification, refined); conflicts.empty()) {
    Console::print_line("No WEAK conflict detected.");
  } else {
    // Asked for only here, so a run that finds no conflicts succeeds without this argument.
    const std::string directory = required(conflict_dir, "conflict_dir", 1);
    // The texts are built before the old directory is touched, so a failure in building them
    // leaves it as it was.
    save_conflicts(ConflictTexts(syntax, domain, goals, conflicts), directory, spec_path);
  }
  print_time("Total Time: ", start);
}

void print_tableau_size(const Tableaux::Tableaux& t) {
  Console::print("(#nodes= " + std::to_string(t.nodes.size()) +
                 ", #trans= " + std::to_string(t.rel.size()) + ") ");
}

}  // namespace Main
