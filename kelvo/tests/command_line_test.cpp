#include <csignal>
#include <future>

#include "test_support/process.h"
#include "tests/support/formula_test.h"
#include "tests/support/reference_checker.h"

namespace kelvo::testing {
namespace {

using test_support::ProcessResult;
using test_support::run_process;

const std::string prompt = "please input the formula:\n";

class CommandLine : public FormulaTest {
 protected:
  ProcessResult run(std::vector<std::string> arguments, const std::string& input = "") const {
    arguments.insert(arguments.begin(), KELVO_PROGRAM);
    return run_process(arguments, directory.path(), input);
  }

  // The script calls kelvo as "$0" and has the formula in "$1".
  ProcessResult run_in_shell(const std::string& script, const std::string& formula) const {
    return run_process({"sh", "-c", script, KELVO_PROGRAM, formula}, directory.path());
  }
};

void expect(const ProcessResult& result, int status, const std::string& out,
            const std::string& err = "") {
  EXPECT_EQ(result.status, status);
  EXPECT_EQ(result.out, out);
  EXPECT_EQ(result.err, err);
}

std::string error_line(const std::string& message) {
  return "\033[31mERROR\033[0m: " + message + "\n";
}

// p0 op p1 op ... with `count` atoms.
std::string chain_text(const std::string& op, int count) {
  std::string text = "p0";
  for (int i = 1; i < count; ++i) text += op + "p" + std::to_string(i);
  return text;
}

TEST_F(CommandLine, TheFormulaIsTheFirstArgumentOrTheFirstLine) {
  expect(run({"a & !a", "ignored"}), 0, "unsat\n");
  EXPECT_FALSE(std::filesystem::exists("cnf.dimacs"));
  expect(run({"G F a & G F !a"}), 0, "sat\n");
  EXPECT_TRUE(std::filesystem::exists("cnf.dimacs"));
  expect(run({}, "F a\r\n& G !a\n"), 0, prompt + "sat\n");
  expect(run({}, "F a & G !a"), 0, prompt + "unsat\n");
}

TEST_F(CommandLine, WithoutAVerdictTheStatusIsOne) {
  expect(run({}), 1, prompt + "Error: read input!\n");
  expect(run({}, "\n"), 1, prompt, error_line("syntax error"));
  expect(run({"a b #"}), 1, "", error_line("syntax error"));
  expect(run({"a #"}), 1, "", error_line("Unrecognized symbol: \033[34m#\033[0m"));
  expect(run({"W a"}), 1, "", error_line("the formula cannot be recognized by kelvo!"));
  expect(run({"FOR_UNTIL_0"}), 1, "", error_line("the name FOR_UNTIL_0 is reserved"));
  expect(run({std::string(9998, '!') + "a"}), 1, "", error_line("memory exhausted"));
  for (const char* formula : {"a", "a U b"}) {
    expect(run_in_shell(R"("$0" "$1" > /dev/full)", formula), 1, "",
           "standard output: No space left on device\n");
  }
}

TEST_F(CommandLine, AProblemFileThatCannotBeWrittenIsAnError) {
  // Permissions would not stop root, but nobody can create a file in a removed directory.
  expect(run_in_shell(R"(mkdir gone; cd gone; rmdir ../gone; "$0" "$1")", "a"), 1, "",
         "cnf.dimacs: No such file or directory\n");
  expect(run_in_shell(R"(trap '' XFSZ; ulimit -f 1; "$0" "$1")", chain_text(" | ", 500)), 1, "",
         "cnf.dimacs: File too large\n");
  // The problem file goes with a run that the signal ends.
  EXPECT_EQ(run_in_shell(R"(ulimit -f 1; "$0" "$1")", chain_text(" | ", 500)).status,
            128 + SIGXFSZ);
  EXPECT_TRUE(std::filesystem::is_empty(directory.path()));
}

TEST_F(CommandLine, RunsInOneDirectoryDoNotDisturbEachOther) {
  const auto repeat = [this](const std::string& formula, const char* verdict) {
    for (int i = 0; i < 20; ++i) expect(run({formula}), 0, verdict);
  };
  const std::string padding = "G F " + chain_text(" & G F ", 8);
  const auto other = std::async(std::launch::async, repeat, padding + " & G F !p0", "sat\n");
  repeat(padding + " & X G !p7", "unsat\n");
}

TEST_F(CommandLine, FormulasThatTheSearchGetsRightOnlyByItsRules) {
  const char* const formulas[] = {
      // An invariant from which a pending Until can be fulfilled is no trap.
      "((!c | !b) -> !b) & G F (X (!b <-> !!c)) & F (!a & c) & G X F (b & c)",
      "!b & G (X ((!c <-> !a) | (X a))) & F (X !a) & G (!a -> !a) & G X F (c & !a)",
      // Layer 0 is left by fulfilling a pending Until, not by dropping it; a kept sequence holds
      // only as far as it does for the Untils now pending.
      "(X !c) & G (((b U (G !c)) U a) <-> c) & G X F a",
  };
  for (const char* formula : formulas) {
    ASSERT_TRUE(reference_sat(formula)) << formula;
    expect(run({formula}), 0, "sat\n");
  }
}

TEST_F(CommandLine, LongAndDeepFormulas) {
  const std::string nexts = test_support::repeated("X ", 9990);
  const text_case cases[] = {
      {chain_text(" & ", 100000) + " & X a & G !a", "unsat\n"},
      {chain_text(" U ", 100000), "sat\n"},
      {"G (" + chain_text(" <-> ", 100) + ") & G F p0 & G F !p0", "sat\n"},
      // The search path is as long as the nesting is deep.
      {nexts + "a & !a & X !a & G (a -> X !a)", "sat\n"},
  };
  for (const text_case& c : cases) expect(run({}, c.input), 0, prompt + c.expected);
}

}  // namespace
}  // namespace kelvo::testing
