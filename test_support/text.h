#pragma once

#include <functional>
#include <string>

namespace test_support {

std::string repeated(const std::string& text, size_t times);

// What `job` writes to standard output and to the error stream.
struct Output {
  std::string out;
  std::string err;
};
Output output_of(const std::function<void()>& job);

}  // namespace test_support
