// The problem file on file systems and in moments where the usual way is barred, through the
// stand-ins of problem_file_stand_ins.cpp.
#include <cstdlib>
#include <new>

#include "formula/obligation/olg_formula.h"
#include "tests/support/formula_test.h"

namespace kelvo::testing {
namespace {

class DimacsExchange : public FormulaTest {
 protected:
  ~DimacsExchange() override {
    for (const char* name : {"REFUSE_UNNAMED_FILES", "REFUSE_MEMORY_FILES", "REFUSE_STREAMS"}) {
      unsetenv(name);
    }
  }

  static void refuse(const char* what, const char* how = "1") { setenv(what, how, 1); }
};

// Read back from memory, whether the kernel has files in memory or not: no other name than
// cnf.dimacs is made.
TEST_F(DimacsExchange, WithoutFilesThatHaveNoNameTheProblemStillStaysAlone) {
  for (const char* memory_files_refused : {"", "ENOSYS", "EPERM"}) {
    refuse("REFUSE_UNNAMED_FILES");
    refuse("REFUSE_MEMORY_FILES", memory_files_refused);
    test_support::write_file("precious", "keep");
    std::filesystem::create_symlink("precious", "cnf.dimacs");
    olg_formula obligations(f("G a & F !b"));
    EXPECT_TRUE(obligations.sat());
    EXPECT_FALSE(olg_formula(f("X (a & !a)")).sat());
    EXPECT_EQ(test_support::read_file("cnf.dimacs"), "p cnf 2 3\n2 0\n-2 1 0\n-2 -1 0\n");
    EXPECT_EQ(test_support::read_file("precious"), "keep");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 2)
        << memory_files_refused;
    std::filesystem::remove("cnf.dimacs");
    std::filesystem::remove("precious");
  }
}

TEST_F(DimacsExchange, AStreamThatCannotBeHadIsShortMemory) {
  refuse("REFUSE_STREAMS");
  EXPECT_THROW(olg_formula(f("a | b")).sat(), std::bad_alloc);
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

}  // namespace
}  // namespace kelvo::testing
