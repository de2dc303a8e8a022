#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support/files.h"

namespace test_support {

struct ProcessResult {
  int status;  // The exit status, or 128 plus the number of the signal that ended the process.
  std::string out;
  std::string err;
};

// A program that runs while the test goes on: `command` (a program, looked up on PATH, and its
// arguments) in `directory`, with `input` on its standard input.
class Process {
 public:
  Process(const std::vector<std::string>& command, const std::filesystem::path& directory,
          const std::string& input = "");
  // Waits for the process if nobody has.
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }
  // Whether it holds a file below `directory` open.
  bool has_open_file_in(const std::filesystem::path& directory) const;
  // Whether it has ended; it is still there to be waited for.
  bool has_ended() const;
  void send(int signal) const;
  // Waits for its end. Call it once.
  ProcessResult wait();

 private:
  TempDir streams_;
  pid_t pid_ = -1;
};

// Runs the program and waits for it.
ProcessResult run_process(const std::vector<std::string>& command,
                          const std::filesystem::path& directory, const std::string& input = "");

// `command` with its memory capped at `bytes`: once the program would hold more, every allocation
// of it is refused, for good. Not for programs built with the sanitizer, which allocates itself.
std::vector<std::string> with_memory_cap(size_t bytes, const std::vector<std::string>& command);

// The sanitizer brings its own allocator, signal handlers and needs of address space.
#ifdef __SANITIZE_ADDRESS__
inline constexpr bool built_with_sanitizer = true;
#else
inline constexpr bool built_with_sanitizer = false;
#endif

}  // namespace test_support
