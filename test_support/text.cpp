/*
 * Text helpers for tests: repeating and splitting strings, and capturing a job's output through
 * GoogleTest's internal capture functions.
 */
#include "test_support/text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace test_support {

std::string repeated(const std::string& text, size_t times) {
  std::string result;
  while (times-- > 0) result += text;
  return result;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    // Without a further line end, npos becomes the text's size: "a\n\nb" gives "a", "", "b", and
    // "a\n" just "a".
    const size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

Output output_of(const std::function<void()>& job) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  job();
  return {testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

}  // namespace test_support
