#include "checking/deep_stack.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "formula/failure.h"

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

// A SIGSEGV that another process or thread sent carries no fault address.
bool is_sent(const siginfo_t& info) { return info.si_code <= 0; }

void on_fault(int signal, siginfo_t* info, void*) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
  if (!is_sent(*info) && stack_end - address <= guard_size) {
    constexpr std::string_view message = "\033[31mERROR\033[0m: stack exhausted\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message.data(), message.size());
    _exit(EXIT_FAILURE);
  }
  // Any other fault happens again on return, and then takes its usual course; a sent signal is
  // sent again, and taken once this handler returns.
  sigaction(signal, &earlier_action, nullptr);
  if (is_sent(*info)) raise(signal);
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
  sigset_t signal_mask;
  std::exception_ptr failure;
};

void* run_job(void* argument) {
  job& task = *static_cast<job*>(argument);
  pthread_sigmask(SIG_SETMASK, &task.signal_mask, nullptr);
  try {
    const overflow_watch watch;
    task.work();
  } catch (...) {
    task.failure = std::current_exception();
  }
  return nullptr;
}

// Anonymous memory for a stack, with an inaccessible guard below it.
class stack_memory {
 public:
  explicit stack_memory(size_t size) : _length(guard_size + size) {
    _base = mmap(nullptr, _length, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (_base != MAP_FAILED && mprotect(_base, guard_size, PROT_NONE) != 0) {
      munmap(_base, _length);
      _base = MAP_FAILED;
    }
  }
  ~stack_memory() {
    if (_base != MAP_FAILED) munmap(_base, _length);
  }
  stack_memory(stack_memory&& other) noexcept
      : _length(other._length), _base(std::exchange(other._base, MAP_FAILED)) {}
  stack_memory& operator=(stack_memory&&) = delete;

  bool exists() const { return _base != MAP_FAILED; }
  void* lowest() const { return static_cast<char*>(_base) + guard_size; }
  size_t size() const { return _length - guard_size; }

 private:
  size_t _length;
  void* _base;
};

// The address space that this process may still take, if a limit is set.
size_t address_space_left() {
  size_t limit = SIZE_MAX;
  for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit bounds{};
    if (getrlimit(resource, &bounds) == 0 && bounds.rlim_cur != RLIM_INFINITY) {
      limit = std::min<size_t>(limit, bounds.rlim_cur);
    }
  }
  if (limit == SIZE_MAX) return limit;
  unsigned long pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  const size_t used = pages * sysconf(_SC_PAGESIZE);
  return limit > used ? limit - used : 0;
}

// What the text may need, but no more than half of the address space left: the rest is for the
// heap, which a larger text needs more of as well.
size_t stack_size_for(size_t text_size) {
  const size_t wanted = base_size + size_per_text_byte * text_size;
  const size_t page = sysconf(_SC_PAGESIZE);
  return std::max(smallest_size, std::min(wanted, address_space_left() / 2) / page * page);
}

// The largest stack from `size` down that can be had. Where memory is committed strictly, a
// smaller stack still serves most formulas.
stack_memory reserve_stack(size_t size) {
  for (;; size /= 4) {
    stack_memory memory(size);
    if (memory.exists()) return memory;
    if (size / 4 < smallest_size) throw std::bad_alloc();
  }
}

// A thread is the portable way to a stack of one's own size. The caller only waits for it, with
// every signal held, so that signals for the process reach the thread that works.
void run_on(const stack_memory& stack, job& task) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstack(&attributes, stack.lowest(), stack.size());
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &task.signal_mask);
  pthread_t thread;
  const int error = pthread_create(&thread, &attributes, run_job, &task);
  pthread_attr_destroy(&attributes);
  if (error == 0) pthread_join(thread, nullptr);
  pthread_sigmask(SIG_SETMASK, &task.signal_mask, nullptr);
  if (error != 0) {
    errno = error;
    throw file_error("cannot start the search thread");
  }
}

}  // namespace

void run_on_deep_stack(size_t text_size, const std::function<void()>& work) {
  job task{work, {}, nullptr};
  run_on(reserve_stack(stack_size_for(text_size)), task);
  if (task.failure) std::rethrow_exception(task.failure);
}

}  // namespace kelvo
