/*
 * Starts programs with their standard streams tied to files in a scratch directory, collects how
 * they ended, and builds the command lines that alter their environment. The with_ functions run
 * nothing: they put words in front of a command, and the result goes to Process or run_process.
 * Checkpoint joins in through a descriptor that the child inherits: its setting goes into the
 * command, the process is started, then come reached() and release().
 */
#include "test_support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace test_support {

Process::Process(const std::vector<std::string>& command, const std::filesystem::path& directory,
                 const std::string& input) {
  // Output goes to files, not pipes, so a child that writes a lot never blocks while the test has
  // yet to read.
  const auto in = streams_ / "in", out = streams_ / "out", err = streams_ / "err";
  write_file(in, input);

  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the order they are added: the streams are opened before the change of
  // directory, so relative stream paths would still resolve against the parent's directory.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  // posix_spawnp returns the error number. If the constructor throws, ~Process does not run, but
  // streams_ is still cleaned up.
  const int failure = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failure != 0) throw std::runtime_error("cannot run " + command.front());
}

Process::~Process() {
  // After wait() pid_ is -1, and kill(-1, ...) would signal every process this one may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

void Process::send(int signal) const { kill(pid_, signal); }

ProcessResult Process::wait() {
  int status = 0;
  // pid_ is cleared as the child is reaped, so the destructor cannot kill an unrelated process
  // that got the same number.
  if (waitpid(std::exchange(pid_, -1), &status, 0) < 0) throw std::runtime_error("lost a process");
  // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 128 + 9 = 137.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
          read_file(streams_ / "out"), read_file(streams_ / "err")};
}

ProcessResult run_process(const std::vector<std::string>& command,
                          const std::filesystem::path& directory, const std::string& input) {
  return Process(command, directory, input).wait();
}

ProcessResult run_with_mounts(const std::string& script, const std::vector<std::string>& arguments,
                              const std::filesystem::path& directory) {
  std::vector<std::string> command = {"unshare", "-m", "--propagation", "private",
                                      "sh",      "-c", script};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return run_process(command, directory);
}

bool cannot_mount(const ProcessResult& result) {
  // The prefix marks unshare's own failure, where the script never started and so could not exit
  // with 77.
  return result.status == 77 || result.err.starts_with("unshare:");
}

namespace {

// The sanitizer's runtime insists on coming first among the libraries; the libraries preloaded by
// the tests are built without it and need not come after it.
std::string sanitizer_options() {
  const char* earlier = std::getenv("ASAN_OPTIONS");
  // Options already set are kept in front: "a=1" becomes
  // "ASAN_OPTIONS=a=1:verify_asan_link_order=0".
  return std::string("ASAN_OPTIONS=") + (earlier != nullptr ? earlier + std::string(":") : "") +
         "verify_asan_link_order=0";
}

// The descriptor of `library`, opened once and inherited by every child.
int descriptor_of(const std::filesystem::path& library) {
  static std::mutex guard;
  static std::map<std::filesystem::path, int> descriptors;
  const std::lock_guard lock(guard);
  auto [place, inserted] = descriptors.try_emplace(library, -1);
  // Opened without O_CLOEXEC, so the number stays valid across exec, as the /proc/self/fd path
  // needs. A failed open stays in the map as -1, and later calls for that library throw too.
  if (inserted) place->second = open(library.c_str(), O_RDONLY);
  if (place->second < 0) throw std::runtime_error("cannot open " + library.string());
  return place->second;
}

}  // namespace

std::vector<std::string> with_preloaded(const std::filesystem::path& library,
                                        const std::vector<std::string>& settings,
                                        const std::vector<std::string>& command) {
  std::vector<std::string> preloaded = {
      "env", "LD_PRELOAD=/proc/self/fd/" + std::to_string(descriptor_of(library))};
  if (built_with_sanitizer) preloaded.push_back(sanitizer_options());
  preloaded.insert(preloaded.end(), settings.begin(), settings.end());
  preloaded.insert(preloaded.end(), command.begin(), command.end());
  return preloaded;
}

std::vector<std::string> with_memory_cap(size_t bytes, const std::vector<std::string>& command) {
  // Far more than the program's code and libraries take, far less than a machine's memory.
  constexpr size_t address_space_beyond_cap = size_t{1} << 30;
  std::vector<std::string> capped =
      with_preloaded(REFUSING_ALLOCATOR, {"ALLOCATION_CAP=" + std::to_string(bytes)}, command);
  // prlimit goes in front of env, so the limit is already in place when the program starts. A cap
  // of 1048576 gives --as=1074790400.
  capped.insert(capped.begin(),
                {"prlimit", "--as=" + std::to_string(bytes + address_space_beyond_cap)});
  return capped;
}

// Must match, byte for byte, the line that announce_refusal in refusing_allocator.cpp writes.
std::string memory_cap_reached(size_t bytes) {
  return "refusing allocator: the cap of " + std::to_string(bytes) + " bytes is reached\n";
}

Checkpoint::Checkpoint() {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) throw std::runtime_error("no socket pair");
  near_ = ends[0];
  far_ = ends[1];
  // Only far_ may pass to children. A child holding a copy of near_ would not see the end of the
  // stream when the test goes away.
  fcntl(near_, F_SETFD, FD_CLOEXEC);
}

Checkpoint::~Checkpoint() {
  close(near_);
  if (far_ >= 0) close(far_);
}

std::string Checkpoint::setting() const { return "HOLD_FD=" + std::to_string(far_); }

// Closes far_ here, so setting() must be used before. A byte gives true; the end of the stream,
// once no copy of the far end is open, gives false.
bool Checkpoint::reached() {
  // The process has its own copy: once it ends, nothing is left to write.
  close(std::exchange(far_, -1));
  char byte = 0;
  ssize_t got;
  while ((got = read(near_, &byte, 1)) < 0 && errno == EINTR) {
  }
  return got == 1;
}

void Checkpoint::release() {
  // A process that a signal ended meanwhile has nothing to be released from.
  const char byte = 'r';
  // MSG_NOSIGNAL turns the SIGPIPE of a closed far end into a mere error, which is ignored.
  send(near_, &byte, 1, MSG_NOSIGNAL);
}

}  // namespace test_support
