/*
 * Gives each test a private working directory and empty formula tables, and provides the helpers
 * that print formulas, build sets and capture failure messages.
 */
#include "tests/support/formula_test.h"

#include "formula/dnf/dnf_formula.h"
#include "formula/obligation/olg_item.h"
#include "progression/nondeter_prog_state.h"

namespace kelvo {

void PrintTo(kelvo_formula* f, std::ostream* out) {
  *out << (f != nullptr ? f->to_string() : "null");
}

namespace testing {

FormulaTest::FormulaTest() { std::filesystem::current_path(directory.path()); }

// The working directory must be left before the members are destroyed, because directory removes
// it then.
FormulaTest::~FormulaTest() {
  start_over();
  std::filesystem::current_path(_earlier_directory);
}

void FormulaTest::start_over() {
  // The search memory holds formula pointers, so it goes before the tables.
  nondeter_prog_state::reset();
  olg_item::destroy();
  dnf_formula::destroy();
}

kf_prt_set set(std::initializer_list<const char*> texts) {
  kf_prt_set formulas;
  for (const char* text : texts) formulas.insert(f(text));
  return formulas;
}

std::string failure_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const failure& error) {
    return error.message();
  }
  return "no failure";
}

}  // namespace testing
}  // namespace kelvo
