// What the tests of kelvo share.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "formula/connectives.h"
#include "formula/failure.h"
#include "test_support/files.h"
#include "test_support/text.h"

namespace kelvo {

// Failing tests show formulas as text.
void PrintTo(kelvo_formula* f, std::ostream* out);

namespace testing {

using test_support::output_of;

// Starts with an empty formula table and search memory, in a working directory of its own.
class FormulaTest : public ::testing::Test {
 protected:
  FormulaTest();
  ~FormulaTest() override;

  // Frees all formulas and empties the search memory.
  static void start_over();

  const test_support::TempDir directory;

 private:
  const std::filesystem::path _earlier_directory = std::filesystem::current_path();
};

// The canonical node of a text, as it is written.
inline kelvo_formula* f(std::string_view text) { return kelvo_formula(text).unique(); }
kf_prt_set set(std::initializer_list<const char*> texts);

// The message of the failure that `action` ends with, or "no failure".
std::string failure_of(const std::function<void()>& action);

// A row of a table of cases.
struct text_case {
  std::string input;
  std::string expected;
};

}  // namespace testing
}  // namespace kelvo
