// Loaded with LD_PRELOAD, this makes a program's memory run out for good: once the memory it holds
// would exceed ALLOCATION_CAP bytes, every allocation from then on is refused, and the error stream
// is told so once.
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<int64_t> held{0};
std::atomic<bool> refusing{false};

// Without allocating: no allocator may be called from within the allocator.
int64_t cap() {
  static const int64_t value = [] {
    const char* text = std::getenv("ALLOCATION_CAP");
    int64_t number = 0;
    for (; text != nullptr && *text >= '0' && *text <= '9'; ++text)
      number = number * 10 + *text - '0';
    return number > 0 ? number : INT64_MAX;
  }();
  return value;
}

// One line on the error stream, so that a test can tell the cap from other causes.
void announce_refusal() {
  char line[80] = "refusing allocator: the cap of ";
  char* end = line + std::strlen(line);
  char digits[24];
  int count = 0;
  for (int64_t number = cap(); count == 0 || number > 0; number /= 10) {
    digits[count++] = static_cast<char>('0' + number % 10);
  }
  while (count > 0) *end++ = digits[--count];
  for (const char* rest = " bytes is reached\n"; *rest != '\0';) *end++ = *rest++;
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, end - line);
}

bool admits(size_t size) {
  if (refusing) return false;
  if (held + static_cast<int64_t>(size) <= cap()) return true;
  if (!refusing.exchange(true)) announce_refusal();
  return false;
}

void* refused() {
  errno = ENOMEM;
  return nullptr;
}

void* counted(void* pointer) {
  if (pointer != nullptr) held += malloc_usable_size(pointer);
  return pointer;
}

void* aligned(size_t alignment, size_t size) {
  return admits(size) ? counted(__libc_memalign(alignment, size)) : refused();
}

}  // namespace

extern "C" {

void* malloc(size_t size) { return admits(size) ? counted(__libc_malloc(size)) : refused(); }

void free(void* pointer) {
  if (pointer != nullptr) held -= malloc_usable_size(pointer);
  __libc_free(pointer);
}

void* calloc(size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return refused();
  return admits(count * size) ? counted(__libc_calloc(count, size)) : refused();
}

void* realloc(void* pointer, size_t size) {
  if (pointer == nullptr) return malloc(size);
  if (size == 0) {
    free(pointer);
    return nullptr;
  }
  const size_t before = malloc_usable_size(pointer);
  if (size > before && !admits(size - before)) return refused();
  void* moved = __libc_realloc(pointer, size);
  if (moved == nullptr) return refused();
  held -= before;
  return counted(moved);
}

void* memalign(size_t alignment, size_t size) { return aligned(alignment, size); }
void* aligned_alloc(size_t alignment, size_t size) { return aligned(alignment, size); }
void* valloc(size_t size) { return aligned(4096, size); }

int posix_memalign(void** result, size_t alignment, size_t size) {
  void* pointer = aligned(alignment, size);
  if (pointer == nullptr) return ENOMEM;
  *result = pointer;
  return 0;
}

}  // extern "C"
