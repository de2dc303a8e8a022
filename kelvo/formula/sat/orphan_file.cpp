#include "formula/sat/orphan_file.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cassert>
#include <mutex>

namespace kelvo {
namespace {

// The signals whose default action ends the process, and that a handler can catch.
constexpr int ending_signals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGABRT, SIGPIPE,   SIGALRM, SIGTERM,
                                  SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};

std::array<char, 256> watched_name;
std::atomic<bool> watching = false;
std::once_flag handlers_installed;

void remove_and_end(int signal) {
  orphan_file::remove();
  // The default action is back in place and ends the process once this handler returns.
  raise(signal);
}

// Signals that are ignored or have a handler already keep it.
void install_handlers() {
  for (const int signal : ending_signals) {
    struct sigaction earlier {};
    if (sigaction(signal, nullptr, &earlier) != 0 || earlier.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = remove_and_end;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace

void orphan_file::watch(const std::string& name) {
  std::call_once(handlers_installed, install_handlers);
  watching = false;
  assert(name.size() < watched_name.size());
  watched_name[name.copy(watched_name.data(), watched_name.size() - 1)] = '\0';
  watching = true;
}

void orphan_file::release() { watching = false; }

void orphan_file::remove() {
  if (watching.exchange(false)) unlink(watched_name.data());
}

}  // namespace kelvo
