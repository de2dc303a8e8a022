// Any text gives a formula or an input error, and a formula's text reads back as that formula.

#include <cstdint>
#include <cstdlib>

#include "formula/failure.h"
#include "formula/kelvo_formula.h"

namespace {

using kelvo::kelvo_formula;

// Equivalences double the text with each level, and printing adds parentheses to the parser stack.
constexpr int longest_printed_formula = 2000;

kelvo_formula* read(std::string_view text) {
  try {
    return kelvo_formula(text).unique();
  } catch (const kelvo::input_error&) {
    return nullptr;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (kelvo_formula* f = read({reinterpret_cast<const char*>(data), size})) {
    if (f->get_length() <= longest_printed_formula && read(f->to_string()) != f) std::abort();
    f->simplify()->flatted();
  }
  kelvo_formula::destroy();
  return 0;
}
