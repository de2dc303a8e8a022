#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <list>
#include <random>
#include <thread>

#include "test_support/process.h"
#include "tests/support/formula_test.h"
#include "tests/support/reference_checker.h"

namespace kelvo::testing {
namespace {

using test_support::Checkpoint;
using test_support::Process;
using test_support::ProcessResult;
using test_support::run_process;
using words = std::vector<std::string>;

const std::string prompt = "please input the formula:\n";

// Where the runs of a test make their problem files: in the working directory, or, in one that has
// no unnamed files (as over NFS or FUSE), nowhere, whether the kernel has files in memory, has none
// (as before Linux 3.17) or bars them (as in a sandbox).
struct file_system {
  const char* name;
  words settings;
  // Moments at which the run is busy with its problem (see problem_file_stand_ins.cpp).
  words busy_moments;
};
const file_system file_systems[] = {
    {"with unnamed files", {}, {"problem_file", "first_unlink"}},
    {"without unnamed files", {"REFUSE_UNNAMED_FILES=1"}, {"first_unlink", "public_name"}},
    {"without unnamed or memory files",
     {"REFUSE_UNNAMED_FILES=1", "REFUSE_MEMORY_FILES=ENOSYS"},
     {"first_unlink"}},
    {"without unnamed files, memory files barred",
     {"REFUSE_UNNAMED_FILES=1", "REFUSE_MEMORY_FILES=EPERM"},
     {"first_unlink"}}};

// An unsatisfiable formula whose pre-check exchanges 364 problems.
std::string many_problems() {
  std::string formula = "G (p0 -> p1) & F G !p1";
  for (int i = 0; i < 60; ++i) {
    const std::string p = "p" + std::to_string(i);
    formula += " & G F " + p + " & G (" + p + " -> X !" + p + ")";
  }
  return formula;
}

class CommandLine : public FormulaTest {
 protected:
  ProcessResult run(std::vector<std::string> arguments, const std::string& input = "") const {
    arguments.insert(arguments.begin(), KELVO_PROGRAM);
    return run_process(arguments, directory.path(), input);
  }

  // kelvo with `arguments`, its problem file made through the stand-ins with `settings`.
  static words kelvo_with(const words& settings, const words& arguments) {
    words command = {KELVO_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return test_support::with_preloaded(PROBLEM_FILE_STAND_INS, settings, command);
  }

  // Holds the run at `moment` (see problem_file_stand_ins.cpp) until `checkpoint` releases it.
  static words held(words settings, const Checkpoint& checkpoint, const char* moment) {
    settings.push_back(checkpoint.setting());
    settings.push_back(std::string("HOLD_AT=") + moment);
    return settings;
  }

  // Only the problem of the last exchange that was finished may stay.
  void expect_no_private_file() const {
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
      EXPECT_EQ(entry.path().filename(), "cnf.dimacs");
    }
  }

  // The script calls kelvo as "$0" and has the formula in "$1".
  ProcessResult run_in_shell(const std::string& script, const std::string& formula,
                             const std::string& input = "") const {
    return run_process({"sh", "-c", script, KELVO_PROGRAM, formula}, directory.path(), input);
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
    for (const char* formula : {"a", "a U b"}) {
      // The formula as the argument, and on the standard input.
      expect(run_in_shell(prefix + R"("$0" "$1" )" + redirection, formula), 1, "",
             "standard output: " + reason + "\n");
      expect(run_in_shell(prefix + R"("$0" )" + redirection, "", formula + std::string("\n")), 1,
             "", "standard output: " + reason + "\n");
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

// Each signal that ends a process, SIGKILL among them, sent while the run is busy with its problem:
// the run ends by it, before it prints a verdict. The overflow handler of the search stack is in
// place then, and must let a SIGSEGV from outside end the run as it would any program.
TEST_F(CommandLine, NoSignalLeavesAProblemFileBehind) {
  const int signals[] = {SIGTERM, SIGPWR, SIGIO,     SIGSYS,       SIGTRAP, SIGBUS,
                         SIGFPE,  SIGILL, SIGSTKFLT, SIGRTMIN + 3, SIGSEGV, SIGKILL};
  for (const auto& [name, settings, moments] : file_systems) {
    for (const std::string& moment : moments) {
      for (const int signal : signals) {
        if (is_taken_by_sanitizer(signal)) continue;
        const std::string row =
            std::string(name) + ", " + moment + ", signal " + std::to_string(signal);
        Checkpoint checkpoint;
        Process kelvo(kelvo_with(held(settings, checkpoint, moment.c_str()), {"G F a & G F !a"}),
                      directory.path());
        ASSERT_TRUE(checkpoint.reached()) << row << ": the run did not get there";
        kelvo.send(signal);
        checkpoint.release();
        const ProcessResult result = kelvo.wait();
        EXPECT_EQ(result.status, 128 + signal) << row;
        EXPECT_EQ(result.out, "") << row;
        expect_no_private_file();
      }
    }
  }
}

// Runs that a signal ends while they exchange problem files again and again, at whatever moment.
TEST_F(CommandLine, RunsEndedAtRandomMomentsLeaveOnlyTheirLastProblem) {
  const std::string formula = many_problems();
  std::mt19937 random(7);
  std::uniform_int_distribution<int> moment(0, 150'000);
  for (const auto& [name, settings, moments] : file_systems) {
    for (int run = 0; run < 30; ++run) {
      const int signal = run % 3 == 0                                     ? SIGKILL
                         : run % 3 == 1 || is_taken_by_sanitizer(SIGSEGV) ? SIGTERM
                                                                          : SIGSEGV;
      Process kelvo(kelvo_with(settings, {formula}), directory.path());
      std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
      kelvo.send(signal);
      const ProcessResult result = kelvo.wait();
      // Unless the run was over before the signal came.
      if (result.status != 0 || result.out != "unsat\n") {
        EXPECT_EQ(result.status, 128 + signal) << name;
      }
      expect_no_private_file();
    }
  }
}

TEST_F(CommandLine, FailuresNameTheirCause) {
  if (!test_support::built_with_sanitizer) {
    const std::string line = std::string(8 << 20, ' ') + "a\n";
    expect(run_process(test_support::with_memory_cap(4'000'000, {KELVO_PROGRAM}), directory.path(),
                       line),
           1, prompt, test_support::memory_cap_reached(4'000'000) + "Memory error\n");
  }
  // Limits on processes do not hold for root, but root can run kelvo as somebody else. (The leak
  // check of the sanitizer needs a thread as well, and adds its complaint.) Somebody else may not
  // reach the program by its path, in a private folder, so it is run through a descriptor that
  // root opened.
  if (geteuid() == 0) {
    std::filesystem::permissions(directory.path(), std::filesystem::perms::all);
    const int program = open(KELVO_PROGRAM, O_RDONLY);
    ASSERT_GE(program, 0);
    const ProcessResult result =
        run_process({"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "prlimit",
                     "--nproc=1", "/proc/self/fd/" + std::to_string(program), "a"},
                    directory.path());
    close(program);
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

// Eight runs at a time in one directory, half of them on a formula of their own.
TEST_F(CommandLine, RunsInOneDirectoryDoNotDisturbEachOther) {
  const std::string padding = "G F " + chain_text(" & G F ", 8);
  const std::pair<std::string, std::string> formulas[] = {{many_problems(), "unsat\n"},
                                                          {padding + " & G F !p0", "sat\n"}};
  std::vector<std::string> last_problems;
  for (const auto& [formula, verdict] : formulas) {
    expect(run({formula}), 0, verdict);
    last_problems.push_back(test_support::read_file("cnf.dimacs"));
  }
  for (const auto& [name, settings, moments] : file_systems) {
    for (int round = 0; round < 5; ++round) {
      std::list<Process> runs;
      for (int i = 0; i < 8; ++i) {
        runs.emplace_back(kelvo_with(settings, {formulas[i % 2].first}), directory.path());
      }
      int i = 0;
      for (Process& kelvo : runs) expect(kelvo.wait(), 0, formulas[i++ % 2].second);
      expect_no_private_file();
      EXPECT_THAT(last_problems, ::testing::Contains(test_support::read_file("cnf.dimacs")))
          << name;
    }
  }
}

// A run that finds the name cnf.dimacs taken again just before it creates its copy tries again,
// and the name ends with a whole problem of the last run.
TEST_F(CommandLine, ARunWhoseNameIsTakenMeanwhileTriesAgain) {
  const words settings = {"REFUSE_UNNAMED_FILES=1"};
  const std::string formula = "G F a & G F !a";
  expect(run_process(kelvo_with(settings, {formula}), directory.path()), 0, "sat\n");
  const std::string problem = test_support::read_file("cnf.dimacs");

  Checkpoint checkpoint;
  Process held_run(kelvo_with(held(settings, checkpoint, "public_name"), {formula}),
                   directory.path());
  ASSERT_TRUE(checkpoint.reached());
  expect(run_process(kelvo_with(settings, {"G F b & X !b"}), directory.path()), 0, "sat\n");
  checkpoint.release();
  expect(held_run.wait(), 0, "sat\n");
  EXPECT_EQ(test_support::read_file("cnf.dimacs"), problem);
  expect_no_private_file();
}

// Where the directory has no room for the problem, the run names the cause and leaves nothing: no
// unnamed file, and no copy that could not be written whole.
TEST_F(CommandLine, AProblemThatDoesNotFitDoesNotStay) {
  for (const auto& [name, settings, moments] : file_systems) {
    words arguments = kelvo_with(settings, {chain_text(" | ", 5000)});
    arguments.insert(arguments.begin(), "sh");
    const ProcessResult result = test_support::run_with_mounts(
        R"(mkdir small && mount -t tmpfs -o size=64k none small || exit 77
           cd small && "$@"; status=$?; ls -A; exit $status)",
        arguments, directory.path());
    if (test_support::cannot_mount(result)) GTEST_SKIP() << result.err;
    expect(result, 1, "", "cnf.dimacs: No space left on device\n");
    std::filesystem::remove_all("small");
  }
}

// A mirror of a folder in user space, which has no unnamed files. Eight runs share it and leave the
// last problem that a run alone leaves; eight more, killed at moments of their run, leave no other
// file.
TEST_F(CommandLine, RunsShareAFolderOfAFileSystemInUserSpace) {
  const ProcessResult result = test_support::run_with_mounts(
      R"(command -v bindfs >/dev/null && mkdir alone mirrored mirror || exit 77
         (cd alone && "$0" "$1" >/dev/null)
         bindfs mirrored mirror || exit 77
         top=$PWD
         trap 'cd "$top" && umount mirror' EXIT
         cd mirror
         for run in 1 2 3 4 5 6 7 8; do "$0" "$1" >../verdict$run & done
         wait
         cat ../verdict* && cmp cnf.dimacs ../alone/cnf.dimacs && echo whole
         for run in 1 2 3 4 5 6 7 8; do
           "$0" "$1" >/dev/null & sleep 0.0$run; kill -KILL $!; wait $!
         done
         ls -A | grep -vx cnf.dimacs)",
      {KELVO_PROGRAM, many_problems()}, directory.path());
  if (test_support::cannot_mount(result)) GTEST_SKIP() << "no FUSE mount: " << result.err;
  EXPECT_EQ(result.out, test_support::repeated("unsat\n", 8) + "whole\n") << result.err;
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
