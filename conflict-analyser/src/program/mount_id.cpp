#include "program/mount_id.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string_view>
#include <system_error>

#include "program/directory_tree.h"

namespace Main {
namespace {

// The errors by which name_to_handle_at tells that the file system has no handles, that the kernel
// lacks the call, or that a sandbox bars it. Any other is a failure of the lookup.
bool tells_no_handles(int error) {
  return error == EOPNOTSUPP || error == ENOSYS || error == EPERM;
}

// A handle needs room, which is not given: the mount is told even when the call fails for want
// of it.
MountLookup mount_from_handle(int directory, const char* path, int flags) {
  file_handle handle{};
  handle.handle_bytes = 0;
  int mount = 0;
  const int handle_flags =
      (flags & AT_EMPTY_PATH) | ((flags & AT_SYMLINK_NOFOLLOW) != 0 ? 0 : AT_SYMLINK_FOLLOW);
  if (name_to_handle_at(directory, path, &handle, &mount, handle_flags) == 0 ||
      errno == EOVERFLOW) {
    return MountLookup::told(static_cast<uint64_t>(mount));
  }
  return tells_no_handles(errno) ? MountLookup::no_way() : MountLookup::failure(errno);
}

// The number on the line "mnt_id:" of the descriptor's entry in /proc. Without /proc the entry is
// missing, and before Linux 3.15 the line.
MountLookup mount_from_proc(int descriptor) {
  const std::string path = "/proc/self/fdinfo/" + std::to_string(descriptor);
  const Descriptor info(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!info) return errno == ENOENT ? MountLookup::no_way() : MountLookup::failure(errno);
  // The line comes third, after those of the position and the flags.
  char text[512];
  size_t length = 0;
  while (length < sizeof text) {
    const ssize_t got = read(info.get(), text + length, sizeof text - length);
    if (got > 0) {
      length += got;
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      return MountLookup::failure(errno);
    }
  }
  const std::string_view lines(text, length), label = "\nmnt_id:";
  const size_t at = lines.find(label);
  if (at == std::string_view::npos) return MountLookup::no_way();
  std::string_view number = lines.substr(at + label.size());
  number.remove_prefix(std::min(number.find_first_not_of(" \t"), number.size()));
  uint64_t mount = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), mount);
  if (error != std::errc()) return MountLookup::failure(EIO);
  return MountLookup::told(mount);
}

// An open file of its own for what the path names, which serves /proc.
MountLookup mount_from_opened(int directory, const char* path, int flags) {
  if ((flags & AT_EMPTY_PATH) != 0 && *path == '\0') return mount_from_proc(directory);
  const int no_follow = (flags & AT_SYMLINK_NOFOLLOW) != 0 ? O_NOFOLLOW : 0;
  const Descriptor opened(openat(directory, path, O_PATH | O_CLOEXEC | no_follow));
  if (!opened) return MountLookup::failure(errno);
  return mount_from_proc(opened.get());
}

}  // namespace

std::string MountLookup::why_untold() const {
  if (failed()) return std::generic_category().message(error);
  return "neither its file handle nor /proc tells it";
}

MountLookup mount_id_at(int directory, const char* path, int flags) {
  const MountLookup from_handle = mount_from_handle(directory, path, flags);
  if (from_handle.id || from_handle.failed()) return from_handle;
  return mount_from_opened(directory, path, flags);
}

}  // namespace Main
