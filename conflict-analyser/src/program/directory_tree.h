// Directory trees seen through open descriptors, so that what is looked at is what is removed: a
// directory renamed, replaced by a link or mounted on meanwhile is never reached through its name.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

namespace Main {

// Whatever name a file is reached by, through links or another mount of it, its identity is one.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};

struct FileStatus {
  FileId id;
  mode_t type = 0;             // The S_IFMT bits.
  bool is_mount_root = false;  // Stays false where the kernel does not tell.
};

// A file descriptor, closed with the object.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~Descriptor();

  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// What `path` names, or what it leads to when `follow_link`; nothing if it cannot be looked at.
std::optional<FileStatus> status_of(const std::filesystem::path& path, bool follow_link);
FileStatus status_of(const Descriptor& open_file);

// The directory that `path` names, opened for reading; a link named last is not followed. An empty
// descriptor when `path` names something else or nothing.
Descriptor open_directory(const std::filesystem::path& path);

// Called with each entry below the top and its path from the top; with a directory as soon as it
// is open, before anything in it is read. It stops the walk by throwing.
using DirectoryCheck = std::function<void(const FileStatus&, const std::filesystem::path&)>;

// Both walk everything below `top`, links not followed, and hand each entry to `check`.
// `empty_tree` removes each entry as well, a directory once it is empty. The failures of the system
// throw std::system_error.
void check_tree(const Descriptor& top, const DirectoryCheck& check);
void empty_tree(const Descriptor& top, const DirectoryCheck& check);

}  // namespace Main
