// Stand-ins for the calls by which conflict-analyser tells the mount of a file, loaded into its
// runs with LD_PRELOAD. They take away what older kernels lack, as the environment entry
// MOUNTS_TOLD_BY asks, and pass every call on to the C library's own otherwise:
//   handles  statx() reports neither the mount ID nor the mount-root attribute, as before Linux
//            5.8, so file handles tell the mount;
//   proc     besides, name_to_handle_at() fails with EOPNOTSUPP, as on a file system without file
//            handles, so /proc tells it;
//   devices  besides, open() of /proc/self/fdinfo/N fails with ENOENT, as without /proc, so
//            nothing tells it.
// Further entries make a way that is there fail, with the error they name (EMFILE, EACCES, ...):
//   FAIL_HANDLES=E        name_to_handle_at();
//   FAIL_PATH_OPENS=E     an O_PATH open by openat(), by which /proc is asked of a file;
//   FAIL_FDINFO_OPENS=E   open() of /proc/self/fdinfo/N.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "test_support/stand_ins.h"

namespace {

using test_support::error_named_by;
using test_support::mode_argument;
using test_support::next_definition;
using test_support::refused;

// How many of the ways above are taken away: 0 to 3.
int ways_taken_away() {
  static const char* const ways[] = {"handles", "proc", "devices"};
  const char* value = std::getenv("MOUNTS_TOLD_BY");
  for (int taken = 0; value != nullptr && taken < 3; ++taken) {
    if (std::strcmp(value, ways[taken]) == 0) return taken + 1;
  }
  return 0;
}

bool is_fdinfo(const char* path) { return std::strncmp(path, "/proc/self/fdinfo/", 18) == 0; }

}  // namespace

extern "C" int statx(int directory, const char* path, int flags, unsigned int mask,
                     struct statx* status) {
  static auto* const next =
      next_definition<int(int, const char*, int, unsigned int, struct statx*)>("statx");
  const int result = next(directory, path, flags, mask, status);
  if (result == 0 && ways_taken_away() >= 1) {
    status->stx_mask &= ~STATX_MNT_ID;
    status->stx_attributes_mask &= ~static_cast<uint64_t>(STATX_ATTR_MOUNT_ROOT);
    status->stx_attributes &= ~static_cast<uint64_t>(STATX_ATTR_MOUNT_ROOT);
  }
  return result;
}

extern "C" int name_to_handle_at(int directory, const char* path, struct file_handle* handle,
                                 int* mount, int flags) {
  if (const int error = error_named_by("FAIL_HANDLES")) return refused(error);
  if (ways_taken_away() >= 2) return refused(EOPNOTSUPP);
  static auto* const next =
      next_definition<int(int, const char*, struct file_handle*, int*, int)>("name_to_handle_at");
  return next(directory, path, handle, mount, flags);
}

extern "C" int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = mode_argument(flags, arguments);
  va_end(arguments);
  if (is_fdinfo(path)) {
    if (const int error = error_named_by("FAIL_FDINFO_OPENS")) return refused(error);
    if (ways_taken_away() >= 3) return refused(ENOENT);
  }
  static auto* const next = next_definition<int(const char*, int, ...)>("open");
  return next(path, flags, mode);
}

extern "C" int openat(int directory, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = mode_argument(flags, arguments);
  va_end(arguments);
  if ((flags & O_PATH) != 0) {
    if (const int error = error_named_by("FAIL_PATH_OPENS")) return refused(error);
  }
  static auto* const next = next_definition<int(int, const char*, int, ...)>("openat");
  return next(directory, path, flags, mode);
}
