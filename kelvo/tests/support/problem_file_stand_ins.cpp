// Stand-ins for the calls by which kelvo makes its problem file. They are linked into the tests,
// and loaded into kelvo runs with LD_PRELOAD, and pass every call on to the C library's or zlib's
// own unless the environment asks otherwise:
//   REFUSE_UNNAMED_FILES=1  open() of an unnamed file fails, as on a file system without them;
//   REFUSE_MEMORY_FILES=E   memfd_create() fails with the error E: ENOSYS, as on a kernel without
//                           files in memory or in a sandbox that does not know the call, or EPERM,
//                           as in a sandbox that bars it;
//   REFUSE_STREAMS=1        gzdopen() fails, as when memory is short;
//   HOLD_FD=N, HOLD_AT=M    the first time the run comes to the moment M, it sends a byte on the
//                           socket N and waits there until it gets one, or the test has gone. M is
//                           "problem_file", once the private problem file is open, "first_unlink",
//                           just before the run's first unlink() or unlinkat(), or "public_name",
//                           just before the name cnf.dimacs is created for a copy.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "test_support/stand_ins.h"

namespace {

using test_support::error_named_by;
using test_support::mode_argument;
using test_support::next_definition;
using test_support::refused;

bool asked(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && std::strcmp(value, "1") == 0;
}

// Without allocating, since open() may be called where memory has run out.
int descriptor_number(const char* text) {
  int number = 0;
  for (; text != nullptr && *text >= '0' && *text <= '9'; ++text)
    number = number * 10 + *text - '0';
  return text != nullptr && *text == '\0' ? number : -1;
}

void hold_if_at(const char* moment) {
  static std::atomic<bool> held{false};
  const char* at = std::getenv("HOLD_AT");
  const int descriptor = descriptor_number(std::getenv("HOLD_FD"));
  if (at == nullptr || std::strcmp(at, moment) != 0 || descriptor < 0 || held.exchange(true)) {
    return;
  }
  const int saved = errno;
  char byte = 'h';
  while (send(descriptor, &byte, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
  while (recv(descriptor, &byte, 1, 0) < 0 && errno == EINTR) {
  }
  close(descriptor);
  errno = saved;
}

bool is_unnamed(int flags) { return (flags & O_TMPFILE) == O_TMPFILE; }

bool is_public_name(const char* path, int flags) {
  return (flags & O_CREAT) != 0 && std::strcmp(path, "cnf.dimacs") == 0;
}

// What open() and openat() do around `open_for_real`, the C library's own call.
template <class Open>
int open_standing_in(const char* path, int flags, const Open& open_for_real) {
  if (is_unnamed(flags) && asked("REFUSE_UNNAMED_FILES")) return refused(EOPNOTSUPP);
  if (is_public_name(path, flags)) hold_if_at("public_name");
  const int descriptor = open_for_real();
  if (descriptor >= 0 && is_unnamed(flags)) hold_if_at("problem_file");
  return descriptor;
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = mode_argument(flags, arguments);
  va_end(arguments);
  static auto* const next = next_definition<int(const char*, int, ...)>("open");
  return open_standing_in(path, flags, [&] { return next(path, flags, mode); });
}

extern "C" int openat(int directory, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = mode_argument(flags, arguments);
  va_end(arguments);
  static auto* const next = next_definition<int(int, const char*, int, ...)>("openat");
  return open_standing_in(path, flags, [&] { return next(directory, path, flags, mode); });
}

extern "C" int memfd_create(const char* name, unsigned int flags) {
  if (const int error = error_named_by("REFUSE_MEMORY_FILES")) return refused(error);
  static auto* const next = next_definition<int(const char*, unsigned int)>("memfd_create");
  return next(name, flags);
}

extern "C" int unlink(const char* path) {
  hold_if_at("first_unlink");
  static auto* const next = next_definition<int(const char*)>("unlink");
  return next(path);
}

extern "C" int unlinkat(int directory, const char* path, int flags) {
  hold_if_at("first_unlink");
  static auto* const next = next_definition<int(int, const char*, int)>("unlinkat");
  return next(directory, path, flags);
}

extern "C" gzFile gzdopen(int descriptor, const char* mode) {
  if (asked("REFUSE_STREAMS")) {
    errno = ENOMEM;
    return nullptr;
  }
  static auto* const next = next_definition<gzFile(int, const char*)>("gzdopen");
  return next(descriptor, mode);
}
