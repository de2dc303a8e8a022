#pragma once

#include <functional>
#include <string>
#include <vector>

namespace test_support {

std::string repeated(const std::string& text, size_t times);

// The lines of `text`, each without its line end.
std::vector<std::string> lines_of(const std::string& text);

// What `job` writes to standard output and to the error stream.
struct Output {
  std::string out;
  std::string err;
};
Output output_of(const std::function<void()>& job);

}  // namespace test_support
