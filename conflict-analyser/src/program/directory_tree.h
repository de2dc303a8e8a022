// Directory trees seen through open descriptors, so that what is looked at is what is removed: a
// directory renamed, replaced by a link or mounted on meanwhile is never reached through its name.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "program/mount_id.h"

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
  MountLookup mount;           // The mount it is reached through, as far as the system tells.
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

// Where an entry lies below the top: the names of the directories on the way down, then its own.
// It refers to the names of the walk, so it is valid only during the call it is handed to.
class EntryPath {
 public:
  EntryPath(std::span<const std::string> directories, std::string_view name)
      : directories_(directories), name_(name) {}

  // The path from the top, built at each call: it grows with the depth.
  std::filesystem::path path() const;

 private:
  std::span<const std::string> directories_;
  std::string_view name_;
};

// Called with each entry below the top and where it lies; with a directory as soon as it is
// open, before anything in it is read. It stops the walk by throwing.
using DirectoryCheck = std::function<void(const FileStatus&, const EntryPath&)>;

// Both walk everything below `top`, links not followed, and hand each entry to `check`.
// `empty_tree` removes each entry as well, a directory once it is empty. The failures of the system
// throw std::system_error. Each directory on the way down is held open, so the depth is limited by
// the descriptors that the process may have; besides, a level holds its name and the entries that
// it read and has not handed out yet.
void check_tree(const Descriptor& top, const DirectoryCheck& check);
void empty_tree(const Descriptor& top, const DirectoryCheck& check);

}  // namespace Main
