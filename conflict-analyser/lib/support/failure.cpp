/*
 * Turns exceptions into one line of text and an exit status. The internal-error helpers throw a
 * Failure that carries the place of the call, and `run_reporting_failure` catches it around the
 * whole job.
 */
#include "support/failure.h"

#include <iostream>
#include <string>

namespace {

std::string_view without_directory(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

int report(std::string_view invoked_as, std::string_view message) {
  std::cout.flush();
  std::cerr << without_directory(invoked_as) << ": " << message << '\n';
  return 1;
}

}  // namespace

void internal_error(std::string_view operation, std::string_view problem, SourceLocation where) {
  throw Failure(std::string(without_directory(where.file)) + ":" + std::to_string(where.line) +
                ": internal error in " + std::string(operation) + ": " + std::string(problem));
}

void no_matching_case(std::string_view operation, SourceLocation where) {
  // `where` is passed on explicitly; the default argument would name this line instead of the
  // caller's.
  internal_error(operation, "no matching case", where);
}

void missing_value(std::string_view operation, SourceLocation where) {
  internal_error(operation, "missing value", where);
}

int run_reporting_failure(std::string_view invoked_as, const std::function<void()>& job) {
  try {
    job();
    return 0;
  } catch (const std::bad_alloc&) {
    // This handler must come first, because std::bad_alloc is itself a std::exception.
    // `HashIndex::grow` throws it too, at its largest table.
    return report(invoked_as, "out of memory");
  } catch (const std::exception& failure) {
    return report(invoked_as, failure.what());
  }
}
