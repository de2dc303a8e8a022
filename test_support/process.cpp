#include "test_support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <system_error>
#include <utility>

namespace test_support {

Process::Process(const std::vector<std::string>& command, const std::filesystem::path& directory,
                 const std::string& input) {
  const auto in = streams_ / "in", out = streams_ / "out", err = streams_ / "err";
  write_file(in, input);

  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  const int failure = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failure != 0) throw std::runtime_error("cannot run " + command.front());
}

Process::~Process() {
  if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

bool Process::has_open_file_in(const std::filesystem::path& directory) const {
  std::error_code error;
  const auto descriptors = std::filesystem::path("/proc") / std::to_string(pid_) / "fd";
  for (std::filesystem::directory_iterator it(descriptors, error), end; !error && it != end;
       it.increment(error)) {
    const std::filesystem::path target = std::filesystem::read_symlink(it->path(), error);
    if (!error && target.parent_path() == directory) return true;
  }
  return false;
}

bool Process::has_ended() const {
  siginfo_t info{};
  return waitid(P_PID, pid_, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_;
}

void Process::send(int signal) const { kill(pid_, signal); }

ProcessResult Process::wait() {
  int status = 0;
  if (waitpid(std::exchange(pid_, -1), &status, 0) < 0) throw std::runtime_error("lost a process");
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
          read_file(streams_ / "out"), read_file(streams_ / "err")};
}

ProcessResult run_process(const std::vector<std::string>& command,
                          const std::filesystem::path& directory, const std::string& input) {
  return Process(command, directory, input).wait();
}

std::vector<std::string> with_memory_cap(size_t bytes, const std::vector<std::string>& command) {
  std::vector<std::string> capped = {"env", "ALLOCATION_CAP=" + std::to_string(bytes),
                                     "LD_PRELOAD=" REFUSING_ALLOCATOR};
  capped.insert(capped.end(), command.begin(), command.end());
  return capped;
}

}  // namespace test_support
