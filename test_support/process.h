#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

struct ProcessResult {
  int status;  // The exit status, or 128 plus the number of the signal that ended the process.
  std::string out;
  std::string err;
};

// Runs `command` (a program, looked up on PATH, and its arguments) in `directory` with `input` on
// its standard input, and waits for it.
ProcessResult run_process(const std::vector<std::string>& command,
                          const std::filesystem::path& directory, const std::string& input = "");

}  // namespace test_support
