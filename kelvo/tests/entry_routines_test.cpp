/*
 * Calls the entry routines with an argument list like that of main and compares their output and
 * failure messages with exact texts. The helper run() joins the two, output first. The clause
 * listing also needs tests/in under the working directory, so its test goes from no file to a
 * filled one to an empty one.
 */
#include "checking/entry_routines.h"

#include "checking/deep_stack.h"
#include "tests/support/formula_test.h"

namespace kelvo::testing {
namespace {

using EntryRoutines = FormulaTest;

// The output of a routine, then the message of its failure if it has one.
std::string run(void (*routine)(int, char**), std::vector<const char*> arguments) {
  // The routines expect the program name at index 0; an empty list thus means no formula was
  // given.
  arguments.insert(arguments.begin(), "kelvo");
  std::string message;
  const std::string output =
      output_of([&] {
        message =
            failure_of([&] { routine(arguments.size(), const_cast<char**>(arguments.data())); });
      }).out;
  return message == "no failure" ? output : output + message;
}

TEST_F(EntryRoutines, EachRunsItsEngine) {
  // One formula tells the two checkers apart: an infinite trace can alternate a and !a, a finite
  // one would need both at its last position.
  EXPECT_EQ(run(sat, {"G F a & G F !a"}), "sat\n");
  EXPECT_EQ(run(ltlf_sat, {"G F a & G F !a"}), "unsat\n");
  EXPECT_EQ(run(buchi, {"G a & true"}),
            "never { /* ((false R a) & true) */\n"
            "accept_init:\n  if\n  :: (a) -> goto accept_T1\n  fi;\n"
            "accept_T1:\n  if\n  :: (a) -> goto accept_T1\n  fi;\n}\n");
}

TEST_F(EntryRoutines, TheClauseListingReadsTheFileTestsIn) {
  EXPECT_EQ(run(dnf, {"a"}), "Error: read the file tests/in!");
  std::filesystem::create_directory("tests");
  test_support::write_file("tests/in", "false\ntrue\n");
  // Only the first line is read: true gets no listing.
  EXPECT_EQ(run(dnf, {}), "please input the formula:\nfalse [0]\n-----\n");
  EXPECT_EQ(run(dnf, {"a"}), "a [1]\n{\n\t[ a -> true ]\n}\n-----\n");
  test_support::write_file("tests/in", "");
  EXPECT_EQ(run(dnf, {}), "please input the formula:\nError: read input!");
}

TEST_F(EntryRoutines, Help) {
  EXPECT_EQ(output_of(print_help).out, R"(
	The parameters of Kelvo are listed as follows:

		-l -c (-e)		LTL satisfiability checking (default). An evidence is shown if '-e' is given and the formula is satisfiable.;

		-f -c (-e)		LTLf satisfiability checking. An evidence is given if '-e' is given and the formula is satisfiable.;

		-l -b		LTL-to-Buchi translation.

		-h		 Help information

		where every parameter has the meaning of:
		-l		The input is an LTL formula;
		-f		The input is an LTLf formula;
		-c		Do the satisfiability checking;
		-e		Show an evidence for the satisfiable formula;
		-b		Generate the Buchi automaton;
)");
}

TEST(DeepStackDeathTest, RunningOutIsAnErrorNotACrash) {
  volatile bool deeper = true;
  const std::function<void()> descend = [&] {
    if (deeper) descend();
    // Work after the call keeps it from being a tail call, which could reuse its frame and never
    // use up the stack.
    deeper = true;
  };
  EXPECT_EXIT(run_on_deep_stack(0, descend), ::testing::ExitedWithCode(1), "stack exhausted");
}

}  // namespace
}  // namespace kelvo::testing
