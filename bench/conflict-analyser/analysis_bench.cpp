// The phases of whole analyses, with all their output written to a temporary directory.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "bench_support.h"
#include "conflict/conflict.h"
#include "program/conflict_files.h"
#include "reader/dom_goals_parser.h"
#include "reader/text_file.h"
#include "tableau/construction.h"
#include "tableau/refinement.h"
#include "tableau/tableaux_dot.h"
#include "test_support/files.h"

namespace {

// Sends a stream to a file for as long as it lives.
class Redirection {
 public:
  // The members are initialised in declaration order, so `file_` is open before its buffer is
  // handed to the stream; `rdbuf` returns the buffer it replaces, which is kept for the
  // destructor.
  Redirection(std::ostream& stream, const std::filesystem::path& path)
      : stream_(stream), file_(path), original_(stream.rdbuf(file_.rdbuf())) {}
  // This body runs before `file_` is destroyed, so the stream never points at a buffer that is
  // gone.
  ~Redirection() { stream_.rdbuf(original_); }

 private:
  std::ostream& stream_;
  std::ofstream file_;
  std::streambuf* original_;
};

// Adds up the entries directly inside the directory without descending further. A megabyte is 1e6
// bytes here: 2,500,000 bytes give 2.5.
double megabytes_in(const std::filesystem::path& directory) {
  double bytes = 0;
  for (const auto& file : std::filesystem::directory_iterator(directory)) bytes += file.file_size();
  return bytes / 1e6;
}

void write_dot_file(const std::filesystem::path& path, const Tableaux::Tableaux& t) {
  write_text_file(path, [&](TextWriter& out) { Tableaux::write_dot(t, out); });
}

void measure(const char* family, int n, const std::string& text) {
  const test_support::TempDir directory;
  // Declared after `directory`, so both files are closed before it is destroyed. The table row
  // still reaches the real output, because `printf` does not go through the buffer of `std::cout`.
  const Redirection out(std::cout, directory / "out"), err(std::cerr, directory / "err");
  Stopwatch watch;
  const auto [domain, goals] = DomGoalsParser::parseDOMandGOALS(text);
  const FormulaSet specification = domain.unite(goals);
  const auto raw = Tableaux::do_tableaux(Tableaux::make_tableaux(specification));
  // This first lap also covers parsing and building the initial tableau.
  const double construction = watch.lap();
  const auto refined = Tableaux::refine_tableaux(raw);
  const double refinement = watch.lap();
  write_dot_file(directory / "raw.dot", raw);
  write_dot_file(directory / "refined.dot", refined);
  const double dot = watch.lap();
  // The walks use the refined tableau; the raw one serves only for its DOT file and the node and
  // arc counts.
  const FormulaSet conflicts = Conflict::potential_conflicts(specification, refined);
  const double walks = watch.lap();
  Main::write_conflict_files(directory / "C",
                             {Main::OutputSyntax::kelvo, domain, goals, conflicts});
  const double files = watch.lap();
  // The output is measured after the last lap, so reading the directory adds to none of the times.
  std::printf("| %s %d | %zu | %zu | %zu | %.1f | %.1f | %.1f | %.1f | %.1f | %.1f |\n", family, n,
              raw.nodes.size(), raw.rel.size(), conflicts.size(), megabytes_in(directory.path()),
              construction, refinement, dot, walks, files);
}

}  // namespace

int main() {
  std::puts(
      "| specification | nodes | arcs | conflicts | output (MB) | construction (ms) "
      "| refinement (ms) | DOT files (ms) | conflicts (ms) | conflict files (ms) |");
  std::puts("|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|");
  for (int n = 2; n <= 6; ++n) measure("clients", n, clients(n));
  for (int n = 1; n <= 3; ++n) measure("registers", n, registers(n));
}
