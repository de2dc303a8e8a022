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
  // Ends the process if nobody has waited for it, as when a test failed on the way.
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }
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

// Runs `script` with sh in a private mount namespace, which mounting needs, in `directory`; the
// words of `arguments` are "$0", "$1", ... A script exits with 77 where it cannot mount.
ProcessResult run_with_mounts(const std::string& script, const std::vector<std::string>& arguments,
                              const std::filesystem::path& directory);
// Whether the namespace, or a mount in it, could not be made.
bool cannot_mount(const ProcessResult& result);

// `command` with `library` loaded into its program before the program's own libraries, and the
// variables `settings` ("NAME=value") in its environment. The library is named by a descriptor that
// this process keeps open for its children, since the loader would split a path at blanks.
std::vector<std::string> with_preloaded(const std::filesystem::path& library,
                                        const std::vector<std::string>& settings,
                                        const std::vector<std::string>& command);

// `command` with its memory capped at `bytes`: once the program would hold more, every allocation
// of it is refused, for good, and the error stream gets `memory_cap_reached(bytes)`. Should the cap
// not take hold, a limit of address space still ends the program soon, without that line. Not for
// programs built with the sanitizer, which allocates itself.
std::vector<std::string> with_memory_cap(size_t bytes, const std::vector<std::string>& command);
std::string memory_cap_reached(size_t bytes);

// A moment in the run of another process at which a stand-in there waits for the test: the
// stand-in writes a byte to the descriptor of `setting` when its process gets there, and goes on
// once it reads one, or the test has gone.
class Checkpoint {
 public:
  Checkpoint();
  ~Checkpoint();
  Checkpoint(const Checkpoint&) = delete;
  Checkpoint& operator=(const Checkpoint&) = delete;

  // "HOLD_FD=N": the environment entry that names the stand-in's descriptor.
  std::string setting() const;
  // Call it once the process has started: waits until it is at the moment, and is false when it
  // ended without getting there.
  bool reached();
  // Lets it go on.
  void release();

 private:
  int near_ = -1;
  int far_ = -1;
};

// The sanitizer brings its own allocator, signal handlers and needs of address space.
#ifdef __SANITIZE_ADDRESS__
inline constexpr bool built_with_sanitizer = true;
#else
inline constexpr bool built_with_sanitizer = false;
#endif

}  // namespace test_support
