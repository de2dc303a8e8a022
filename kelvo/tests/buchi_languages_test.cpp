// The languages of the Buchi automata, as tools that read their texts see them: Spin reads the
// never claims, an LBTT reader of the tests reads the LBTT texts.

#include "checking/buchi_automata.h"
#include "test_support/process.h"
#include "tests/support/formula_test.h"
#include "tests/support/lbtt_automaton.h"
#include "tests/support/random_formulas.h"
#include "tests/support/reference_checker.h"
#include "tests/support/reference_evaluator.h"

namespace kelvo::testing {
namespace {

using test_support::run_process;

const std::vector<std::string> atoms = {"a", "b", "c", "f", "t"};

// Automata of these once accepted too much, or read as something else.
const char* const known_cases[] = {
    "G F (a & b) & G (a <-> !b)",
    "!a & F G a & G F !a",
    "a U b",
    "false",
    "a & !a",
    "true",
    "G F a & G F !a",
    "F G a & G F !a",
    "G (t -> X f) & F t & G !f",
    "t U (f & !t)",
};

constexpr int batch_count = 10;
constexpr int batch_size = 30;

// The formulas of one batch: the known cases in the first, random ones in all.
std::vector<std::string> batch(int number) {
  std::vector<std::string> formulas;
  if (number == 0) formulas.assign(std::begin(known_cases), std::end(known_cases));
  random_formulas random(100 + number);
  for (int i = 0; i < batch_size; ++i) {
    formulas.push_back(i % 2 == 0 ? random.formula(8, 4) : random.requirements(3));
  }
  return formulas;
}

class Languages : public FormulaTest, public ::testing::WithParamInterface<int> {};

TEST_P(Languages, TheLbttTextAcceptsTheWordsOfTheFormula) {
  std::mt19937 random(GetParam());
  for (const std::string& text : batch(GetParam())) {
    const lbtt_automaton automaton(buchi_automata(text).to_lbtt());
    EXPECT_EQ(!automaton.empty(), reference_sat(text)) << text;
    for (int i = 0; i < 20; ++i) {
      const lasso word = random_lasso(random, atoms);
      EXPECT_EQ(automaton.accepts(word), reference_holds(text, word)) << text;
    }
  }
}

// A process that chooses every letter freely: one bit of v for each atom.
std::string letters_process() {
  std::string text = "byte v;\n";
  for (size_t i = 0; i < atoms.size(); ++i) {
    text += "#define " + atoms[i] + " ((v & " + std::to_string(1 << i) + ") != 0)\n";
  }
  text += "active proctype letters() {\n  do\n";
  for (int letter = 0; letter < 1 << atoms.size(); ++letter) {
    text += "  :: v = " + std::to_string(letter) + "\n";
  }
  return text + "  od\n}\n";
}

// The claim under the name `name`. The claim reads its first letter in the initial state, where
// every atom is false; a first step on true leaves that state to it, so the process chooses every
// letter that the automaton reads.
std::string named_claim(std::string claim, const std::string& name) {
  claim.insert(claim.find('\n') + 1, "  true;\n");
  return claim.replace(0, std::string("never").size(), "never " + name);
}

bool spin_installed() {
  const test_support::TempDir here;
  return run_process({"sh", "-c", "command -v spin"}, here.path()).status == 0;
}

TEST_P(Languages, SpinFindsAnAcceptanceCycleExactlyForTheSatisfiable) {
  if (!spin_installed()) GTEST_SKIP() << "spin is not installed: the never claims are unchecked";
  // Spin writes a program, which has to run.
  const test_support::TempDir here(test_support::program_scratch_directory());
  const auto run_here = [&](const std::vector<std::string>& command) {
    return run_process(command, here.path());
  };
  const std::string process = letters_process();
  const std::vector<std::string> formulas = batch(GetParam());
  std::string model = process;
  for (size_t i = 0; i < formulas.size(); ++i) {
    const std::string claim = buchi_automata(formulas[i]).to_neverclaim();
    test_support::write_file(here / "one.pml", process + claim + "\n");
    const auto parsed = run_here({"spin", "-a", "one.pml"});
    EXPECT_EQ(parsed.status, 0) << formulas[i] << "\n" << claim << "\n" << parsed.out << parsed.err;
    model += named_claim(claim, "c" + std::to_string(i)) + "\n";
  }
  test_support::write_file(here / "all.pml", model);
  ASSERT_EQ(run_here({"spin", "-a", "all.pml"}).status, 0);
  const auto compiled = run_here({"cc", "-O0", "-w", "-DNOREDUCE", "-o", "pan", "pan.c"});
  ASSERT_EQ(compiled.status, 0) << compiled.err;
  for (size_t i = 0; i < formulas.size(); ++i) {
    const auto search = run_here({"./pan", "-a", "-n", "-w12", "-N", "c" + std::to_string(i)});
    ASSERT_THAT(search.out, ::testing::HasSubstr("errors: ")) << search.out << search.err;
    const bool cycle = search.out.find("acceptance cycle") != std::string::npos;
    EXPECT_EQ(cycle, reference_sat(formulas[i])) << formulas[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Batches, Languages, ::testing::Range(0, batch_count));

}  // namespace
}  // namespace kelvo::testing
