// The failures that end a run. They travel as exceptions to `report_failures`.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace kelvo {

class failure : public std::exception {
 public:
  explicit failure(std::string message) : _message(std::move(message)) {}
  const char* what() const noexcept override { return _message.c_str(); }
  const std::string& message() const { return _message; }

 private:
  std::string _message;
};

// A fault in the formula text: a red ERROR line on the error stream.
struct input_error : failure {
  using failure::failure;
};

// A run that cannot go on: a plain line on standard output.
struct run_error : failure {
  using failure::failure;
};

// A failed system call: the name of the file and the text of `errno` on the error stream.
struct file_error : failure {
  explicit file_error(const std::string& name);
};

// Writes out what standard output holds, or throws `file_error`. Call it on the thread that wrote:
// the error is read from `errno`, which each thread has of its own.
void flush_standard_output();

// Calls `run` and returns the exit status: 0 when it returned and all its output was written, else
// 1 after reporting the failure.
int report_failures(const std::function<void()>& run);

}  // namespace kelvo
