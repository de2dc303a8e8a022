#include <unistd.h>

#include <chrono>
#include <csignal>
#include <future>
#include <random>
#include <thread>

#include "test_support/process.h"
#include "tests/support/formula_test.h"
#include "tests/support/reference_checker.h"

namespace kelvo::testing {
namespace {

using test_support::Process;
using test_support::ProcessResult;
using test_support::run_process;

const std::string prompt = "please input the formula:\n";

class CommandLine : public FormulaTest {
 protected:
  ProcessResult run(std::vector<std::string> arguments, const std::string& input = "") const {
    arguments.insert(arguments.begin(), KELVO_PROGRAM);
    return run_process(arguments, directory.path(), input);
  }

  // Only the problem of the last exchange that was finished may stay.
  void expect_no_private_file() const {
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
      EXPECT_EQ(entry.path().filename(), "cnf.dimacs");
    }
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
  expect(run({"a & !a"}), 0, "unsat\n");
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
  // Unquoted, the shell would hand over "a" "&" "!a".
  expect(run({"a", "&", "!a"}), 1, "",
         error_line("the formula must be one argument: put it in quotes (3 arguments were given)"));
}

TEST_F(CommandLine, AnOutputThatCannotBeWrittenIsNamed) {
  // The pipe has no reader from the start.
  const std::string no_reader = "trap '' PIPE; mkfifo p && exec 4<>p 5>p 4<&- && rm p && ";
  const text_case outputs[] = {{"> /dev/full", "No space left on device"},
                               {">&-", "Bad file descriptor"},
                               {">&5", "Broken pipe"}};
  for (const auto& [redirection, reason] : outputs) {
    const std::string prefix = redirection == ">&5" ? no_reader : "";
    for (const char* call : {R"("$0" "$1" )", R"(echo "$1" | "$0" )"}) {
      for (const char* formula : {"a", "a U b"}) {
        expect(run_in_shell(prefix + call + redirection, formula), 1, "",
               "standard output: " + reason + "\n");
      }
    }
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

// The sanitizer takes these signals itself, to report them, and can hang doing so when they come
// from outside.
bool is_taken_by_sanitizer(int signal) {
  return test_support::built_with_sanitizer &&
         (signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE);
}

// Each signal that ends a process, SIGKILL among them, sent while the problem file is open.
TEST_F(CommandLine, NoSignalLeavesAProblemFileBehind) {
  const std::string conjunction = chain_text(" & ", 50000);
  const int signals[] = {SIGTERM, SIGPWR, SIGIO,     SIGSYS,       SIGTRAP, SIGBUS,
                         SIGFPE,  SIGILL, SIGSTKFLT, SIGRTMIN + 3, SIGSEGV, SIGKILL};
  for (const int signal : signals) {
    if (is_taken_by_sanitizer(signal)) continue;
    Process kelvo({KELVO_PROGRAM}, directory.path(), conjunction);
    while (!kelvo.has_open_file_in(directory.path()) && !kelvo.has_ended()) {
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    ASSERT_FALSE(kelvo.has_ended()) << signal;
    kelvo.send(signal);
    const ProcessResult result = kelvo.wait();
    EXPECT_EQ(result.status, 128 + signal) << signal;
    expect_no_private_file();
  }
}

// Runs that a signal ends while they exchange problem files again and again.
TEST_F(CommandLine, RunsEndedAtRandomMomentsLeaveOnlyTheirLastProblem) {
  std::string formula = "G (p0 -> p1) & F G !p1";
  for (int i = 0; i < 60; ++i) {
    const std::string p = "p" + std::to_string(i);
    formula += " & G F " + p + " & G (" + p + " -> X !" + p + ")";
  }
  std::mt19937 random(7);
  std::uniform_int_distribution<int> moment(0, 150'000);
  for (int run = 0; run < 30; ++run) {
    const int signal = run % 2 == 0 || is_taken_by_sanitizer(SIGSEGV) ? SIGTERM : SIGSEGV;
    Process kelvo({KELVO_PROGRAM, formula}, directory.path());
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    kelvo.send(signal);
    const ProcessResult result = kelvo.wait();
    // Unless the run was over before the signal came.
    if (result.status != 0 || result.out != "unsat\n") {
      EXPECT_EQ(result.status, 128 + signal);
    }
    expect_no_private_file();
  }
}

// A SIGSEGV from outside is no overflow of the stack: it ends the search as it would any program.
TEST_F(CommandLine, ASentSegmentationFaultEndsTheRun) {
  if (is_taken_by_sanitizer(SIGSEGV)) GTEST_SKIP() << "the sanitizer takes SIGSEGV";
  // An eight-bit counter that has to reach 255: the search takes seconds.
  std::string counter = "F (b0";
  for (int bit = 1; bit < 8; ++bit) counter += " & b" + std::to_string(bit);
  counter += ")";
  std::string lower_bits = "true";
  for (int bit = 0; bit < 8; ++bit) {
    const std::string b = "b" + std::to_string(bit);
    counter += " & !" + b + " & G ((X " + b + ") <-> !(" + b + " <-> (" + lower_bits + ")))";
    lower_bits += " & " + b;
  }
  Process kelvo({KELVO_PROGRAM, counter}, directory.path());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kelvo.send(SIGSEGV);
  expect(kelvo.wait(), 128 + SIGSEGV, "");
  expect_no_private_file();
}

TEST_F(CommandLine, FailuresNameTheirCause) {
  if (!test_support::built_with_sanitizer) {
    const std::string line = std::string(8 << 20, ' ') + "a\n";
    expect(run_process(test_support::with_memory_cap(4'000'000, {KELVO_PROGRAM}), directory.path(),
                       line),
           1, prompt, "Memory error\n");
  }
  // Limits on processes do not hold for root, but root can run kelvo as somebody else. (The leak
  // check of the sanitizer needs a thread as well, and adds its complaint.)
  if (geteuid() == 0) {
    std::filesystem::permissions(directory.path(), std::filesystem::perms::all);
    const ProcessResult result =
        run_process({"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "prlimit",
                     "--nproc=1", KELVO_PROGRAM, "a"},
                    directory.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err,
                ::testing::StartsWith(
                    "cannot start the search thread: Resource temporarily unavailable\n"));
  }
}

// With less address space, the stack is smaller and leaves room for the heap; without that, a
// stack that only just fitted left too little.
TEST_F(CommandLine, UnderALimitOfAddressSpaceLongerFormulasStillFit) {
  if (test_support::built_with_sanitizer)
    GTEST_SKIP() << "the sanitizer reserves more address space than the limit";
  for (const int atoms : {50'000, 150'000, 300'000}) {
    const ProcessResult result =
        run_process({"sh", "-c", R"(ulimit -v 1048576; exec "$0")", KELVO_PROGRAM},
                    directory.path(), chain_text(" -> ", atoms));
    expect(result, 0, prompt + "sat\n");
  }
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
