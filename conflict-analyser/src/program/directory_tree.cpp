#include "program/directory_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

namespace Main {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail_with_errno() { throw std::system_error(errno, std::generic_category()); }

std::optional<FileStatus> status_at(int directory, const char* path, int flags) {
  struct statx status;
  if (statx(directory, path, flags, STATX_TYPE | STATX_INO, &status) != 0) return std::nullopt;
  const bool tells_mount_root = status.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT;
  return FileStatus{{makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino},
                    static_cast<mode_t>(status.stx_mode & S_IFMT),
                    tells_mount_root && (status.stx_attributes & STATX_ATTR_MOUNT_ROOT)};
}

// A link named last is not followed; "not a directory" covers a link, "no such file" one that
// went away.
Descriptor open_directory_at(int directory, const char* name) {
  const int fd = openat(directory, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno != ENOTDIR && errno != ELOOP && errno != ENOENT) fail_with_errno();
  return Descriptor(fd);
}

struct StreamCloser {
  void operator()(DIR* stream) const { closedir(stream); }
};
using Stream = std::unique_ptr<DIR, StreamCloser>;

// An empty descriptor stands for the directory that failed to open.
Stream stream_of(Descriptor directory) {
  if (!directory) fail_with_errno();
  DIR* const stream = fdopendir(directory.get());
  if (stream == nullptr) fail_with_errno();
  directory.release();
  return Stream(stream);
}

// The next name other than "." and "..", or nullptr at the end.
const char* next_name(DIR* stream) {
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(stream);
    if (entry == nullptr && errno != 0) fail_with_errno();
    if (entry == nullptr) return nullptr;
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") return entry->d_name;
  }
}

void remove_at(DIR* directory, const char* name, int flags) {
  if (unlinkat(dirfd(directory), name, flags) != 0 && errno != ENOENT) fail_with_errno();
}

// A directory that the walk is in, and its path from the top.
struct Level {
  Stream stream;
  fs::path path;
};

// Depth first on an explicit stack, so that the depth is limited by the descriptors alone.
void walk(const Descriptor& top, const DirectoryCheck& check, bool removing) {
  std::vector<Level> levels;
  // A descriptor of its own, so that each walk reads the top from its start.
  levels.push_back({stream_of(open_directory_at(top.get(), ".")), {}});
  while (!levels.empty()) {
    DIR* const stream = levels.back().stream.get();
    const char* const name = next_name(stream);
    if (name == nullptr) {
      const fs::path done = std::move(levels.back().path);
      levels.pop_back();
      if (removing && !levels.empty()) {
        remove_at(levels.back().stream.get(), done.filename().c_str(), AT_REMOVEDIR);
      }
    } else if (Descriptor inner = open_directory_at(dirfd(stream), name)) {
      fs::path path = levels.back().path / name;
      check(status_of(inner), path);
      levels.push_back({stream_of(std::move(inner)), std::move(path)});
    } else if (const auto status = status_at(dirfd(stream), name, AT_SYMLINK_NOFOLLOW)) {
      check(*status, levels.back().path / name);
      if (removing) remove_at(stream, name, 0);
    }
  }
}

}  // namespace

Descriptor::~Descriptor() {
  if (fd_ >= 0) close(fd_);
}

std::optional<FileStatus> status_of(const fs::path& path, bool follow_link) {
  return status_at(AT_FDCWD, path.c_str(), follow_link ? 0 : AT_SYMLINK_NOFOLLOW);
}

FileStatus status_of(const Descriptor& open_file) {
  const auto status = status_at(open_file.get(), "", AT_EMPTY_PATH);
  if (!status) fail_with_errno();
  return *status;
}

Descriptor open_directory(const fs::path& path) {
  return open_directory_at(AT_FDCWD, path.c_str());
}

void check_tree(const Descriptor& top, const DirectoryCheck& check) { walk(top, check, false); }

void empty_tree(const Descriptor& top, const DirectoryCheck& check) { walk(top, check, true); }

}  // namespace Main
