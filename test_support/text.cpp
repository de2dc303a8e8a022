#include "test_support/text.h"

#include <gtest/gtest.h>

namespace test_support {

std::string repeated(const std::string& text, size_t times) {
  std::string result;
  while (times-- > 0) result += text;
  return result;
}

Output output_of(const std::function<void()>& job) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  job();
  return {testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

}  // namespace test_support
