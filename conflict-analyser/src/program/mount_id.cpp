#include "program/mount_id.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string>
#include <string_view>

#include "program/directory_tree.h"

namespace Main {
namespace {

// A handle needs room, which is not given: the mount is told even when the call fails for want
// of it.
std::optional<uint64_t> mount_from_handle(int directory, const char* path, int flags) {
  file_handle handle{};
  handle.handle_bytes = 0;
  int mount = 0;
  const int handle_flags =
      (flags & AT_EMPTY_PATH) | ((flags & AT_SYMLINK_NOFOLLOW) != 0 ? 0 : AT_SYMLINK_FOLLOW);
  if (name_to_handle_at(directory, path, &handle, &mount, handle_flags) != 0 &&
      errno != EOVERFLOW) {
    return std::nullopt;
  }
  return static_cast<uint64_t>(mount);
}

// The number on the line "mnt_id:" of the descriptor's entry in /proc.
std::optional<uint64_t> mount_from_proc(int descriptor) {
  const std::string path = "/proc/self/fdinfo/" + std::to_string(descriptor);
  const Descriptor info(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!info) return std::nullopt;
  // The line comes third, after those of the position and the flags.
  char text[512];
  size_t length = 0;
  while (length < sizeof text) {
    const ssize_t got = read(info.get(), text + length, sizeof text - length);
    if (got > 0) {
      length += got;
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  const std::string_view lines(text, length), label = "\nmnt_id:";
  const size_t at = lines.find(label);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view number = lines.substr(at + label.size());
  number.remove_prefix(std::min(number.find_first_not_of(" \t"), number.size()));
  uint64_t mount = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), mount);
  if (error != std::errc()) return std::nullopt;
  return mount;
}

// An open file of its own for what the path names, which serves /proc.
std::optional<uint64_t> mount_from_opened(int directory, const char* path, int flags) {
  if ((flags & AT_EMPTY_PATH) != 0 && *path == '\0') return mount_from_proc(directory);
  const int no_follow = (flags & AT_SYMLINK_NOFOLLOW) != 0 ? O_NOFOLLOW : 0;
  const Descriptor opened(openat(directory, path, O_PATH | O_CLOEXEC | no_follow));
  if (!opened) return std::nullopt;
  return mount_from_proc(opened.get());
}

}  // namespace

std::optional<uint64_t> mount_id_at(int directory, const char* path, int flags) {
  if (const auto mount = mount_from_handle(directory, path, flags)) return mount;
  return mount_from_opened(directory, path, flags);
}

}  // namespace Main
