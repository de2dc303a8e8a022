#include "checking/deep_stack.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <new>
#include <string_view>
#include <vector>

#include "formula/sat/orphan_file.h"

namespace kelvo {
namespace {

// Only the pages that are used cost memory. The base is for the chains that the search builds; each
// level of nesting in the input takes at least two bytes of text.
constexpr size_t base_size = size_t{256} << 20;
constexpr size_t size_per_text_byte = 512;
constexpr size_t smallest_size = size_t{4} << 20;
// Wider than the largest frame, the buffer of Minisat's DIMACS reader.
constexpr size_t guard_size = size_t{2} << 20;

uintptr_t stack_end = 0;
struct sigaction earlier_action;

void on_fault(int signal, siginfo_t* info, void*) {
  orphan_file::remove();
  if (stack_end - reinterpret_cast<uintptr_t>(info->si_addr) <= guard_size) {
    constexpr std::string_view message = "\033[31mERROR\033[0m: stack exhausted\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message.data(), message.size());
    _exit(EXIT_FAILURE);
  }
  // Any other fault happens again on return, and then takes its usual course.
  sigaction(signal, &earlier_action, nullptr);
}

// While it lives, an overflow of the calling thread's stack is reported instead of crashing.
class overflow_watch {
 public:
  overflow_watch() {
    pthread_attr_t attributes;
    void* lowest = nullptr;
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
      pthread_attr_getstack(&attributes, &lowest, &size);
      pthread_attr_destroy(&attributes);
    }
    stack_end = reinterpret_cast<uintptr_t>(lowest);

    const stack_t handler_stack{_handler_memory.data(), 0, _handler_memory.size()};
    sigaltstack(&handler_stack, &_earlier_stack);
    struct sigaction action {};
    action.sa_sigaction = on_fault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigaction(SIGSEGV, &action, &earlier_action);
  }
  ~overflow_watch() {
    sigaction(SIGSEGV, &earlier_action, nullptr);
    sigaltstack(&_earlier_stack, nullptr);
  }

 private:
  std::vector<char> _handler_memory = std::vector<char>(1 << 16);
  stack_t _earlier_stack{};
};

struct job {
  const std::function<void()>& work;
  std::exception_ptr failure;
};

void* run_job(void* argument) {
  job& task = *static_cast<job*>(argument);
  try {
    const overflow_watch watch;
    task.work();
  } catch (...) {
    task.failure = std::current_exception();
  }
  return nullptr;
}

// A thread is the portable way to a stack of one's own size. The caller only waits for it.
bool run_on_stack_of(size_t size, job& task) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, size);
  pthread_attr_setguardsize(&attributes, guard_size);
  pthread_t thread;
  const bool started = pthread_create(&thread, &attributes, run_job, &task) == 0;
  pthread_attr_destroy(&attributes);
  if (started) pthread_join(thread, nullptr);
  return started;
}

}  // namespace

void run_on_deep_stack(size_t text_size, const std::function<void()>& work) {
  job task{work, nullptr};
  size_t size = base_size + size_per_text_byte * text_size;
  // Where address space is short, a smaller stack still serves most formulas.
  while (!run_on_stack_of(size, task)) {
    size /= 4;
    if (size < smallest_size) throw std::bad_alloc();
  }
  if (task.failure) std::rethrow_exception(task.failure);
}

}  // namespace kelvo
