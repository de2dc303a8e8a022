/*
 * Buffers ordinary text on standard output and sends diagnostics to the error stream; write errors
 * go unchecked until `finish`.
 */
#include "support/console.h"

#include <cstdlib>
#include <iostream>

#include "support/failure.h"

namespace Console {

void print(std::string_view text) { std::cout << text; }

void print_line(std::string_view text) { std::cout << text << '\n'; }

void trace(std::string_view line) {
  std::cout.flush();
  std::cerr << std::string(line) + "\n";
}

void finish() {
  if (!std::cout.flush()) throw Failure("cannot write to standard output");
}

std::string duration_text(std::chrono::microseconds duration) {
  constexpr int64_t kPerSecond = 1'000'000;
  const int64_t count = std::abs(duration.count());
  // Adding a full second keeps the leading zeros: 1250 gives "1001250", then ".001250" and
  // ".00125". For whole seconds nothing but zeros and the point is found, npos + 1 wraps to 0, and
  // everything is erased.
  std::string fraction = std::to_string(kPerSecond + count % kPerSecond).replace(0, 1, ".");
  fraction.erase(fraction.find_last_not_of(".0") + 1);
  return (duration.count() < 0 ? "-" : "") + std::to_string(count / kPerSecond) + fraction + "s";
}

}  // namespace Console
