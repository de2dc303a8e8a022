// What the stand-ins for C library calls share: libraries that are loaded into a program under
// test with LD_PRELOAD and pass each call on to the library's own definition, unless the test asks
// them to fail it or hold it.
#pragma once

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace test_support {

// The definition of `name` that the stand-in takes the place of.
template <class Function>
Function* next_definition(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

// Fails a call with `error`.
inline int refused(int error) {
  errno = error;
  return -1;
}

// The error that the environment entry `variable` names ("EMFILE", "EPERM", ...), or 0.
inline int error_named_by(const char* variable) {
  static const struct {
    const char* name;
    int error;
  } errors[] = {{"EMFILE", EMFILE}, {"ENFILE", ENFILE},        {"EACCES", EACCES},
                {"EPERM", EPERM},   {"ENOMEM", ENOMEM},        {"ENOSYS", ENOSYS},
                {"ENOENT", ENOENT}, {"EOPNOTSUPP", EOPNOTSUPP}};
  const char* value = std::getenv(variable);
  for (const auto& [name, error] : errors) {
    if (value != nullptr && std::strcmp(value, name) == 0) return error;
  }
  return 0;
}

// The mode that open() and openat() are given after `flags`, where the flags ask for one.
inline mode_t mode_argument(int flags, va_list arguments) {
  const bool creates = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
  return creates ? va_arg(arguments, mode_t) : 0;
}

}  // namespace test_support
