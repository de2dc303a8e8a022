// The one way in which the program fails: an exception that `main` turns into a line of text.
#pragma once

#include <functional>
#include <stdexcept>
#include <string_view>

class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The place of the call that takes it as a default argument. (Clang 14 has no
// std::source_location.)
struct SourceLocation {
  explicit SourceLocation(const char* path = __builtin_FILE(), int number = __builtin_LINE())
      : file(path), line(number) {}
  const char* file;
  int line;
};

// Internal errors: `operation` was called with something that no input of the program leads to.
[[noreturn]] void internal_error(std::string_view operation, std::string_view problem,
                                 SourceLocation where = SourceLocation());
[[noreturn]] void no_matching_case(std::string_view operation,
                                   SourceLocation where = SourceLocation());
[[noreturn]] void missing_value(std::string_view operation,
                                SourceLocation where = SourceLocation());

// Runs `job` and returns the exit status. If it throws, standard output is flushed and
// "<program>: <message>" goes to the error stream, <program> being the last part of `invoked_as`.
int run_reporting_failure(std::string_view invoked_as, const std::function<void()>& job);
