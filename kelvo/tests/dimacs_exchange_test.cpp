// The problem file on file systems and in moments where the usual way is barred. The calls that
// bar it are stand-ins for the C library's and zlib's own, and pass on to them unless a test asks.
#include <dlfcn.h>
#include <fcntl.h>
#include <zlib.h>

#include <cerrno>
#include <cstdarg>
#include <new>

#include "formula/obligation/olg_formula.h"
#include "tests/support/formula_test.h"

namespace {

bool unnamed_files_refused = false;
bool streams_refused = false;

template <class Function>
Function* next_definition(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode =
      (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t) : 0;
  va_end(arguments);
  if (unnamed_files_refused && (flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  static auto* const next = next_definition<int(const char*, int, ...)>("open");
  return next(path, flags, mode);
}

extern "C" gzFile gzdopen(int descriptor, const char* mode) {
  if (streams_refused) {
    errno = ENOMEM;
    return nullptr;
  }
  static auto* const next = next_definition<gzFile(int, const char*)>("gzdopen");
  return next(descriptor, mode);
}

namespace kelvo::testing {
namespace {

class DimacsExchange : public FormulaTest {
 protected:
  ~DimacsExchange() override { unnamed_files_refused = streams_refused = false; }
};

TEST_F(DimacsExchange, WithoutFilesThatHaveNoNameTheProblemStillStaysAlone) {
  unnamed_files_refused = true;
  test_support::write_file("precious", "keep");
  std::filesystem::create_symlink("precious", "cnf.dimacs");
  olg_formula obligations(f("G a & F !b"));
  EXPECT_TRUE(obligations.sat());
  EXPECT_FALSE(olg_formula(f("X (a & !a)")).sat());
  EXPECT_EQ(test_support::read_file("cnf.dimacs"), "p cnf 2 3\n2 0\n-2 1 0\n-2 -1 0\n");
  EXPECT_EQ(test_support::read_file("precious"), "keep");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 2);
}

TEST_F(DimacsExchange, AStreamThatCannotBeHadIsShortMemory) {
  streams_refused = true;
  EXPECT_THROW(olg_formula(f("a | b")).sat(), std::bad_alloc);
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

}  // namespace
}  // namespace kelvo::testing
