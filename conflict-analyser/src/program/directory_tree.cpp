#include "program/directory_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <system_error>
#include <vector>

namespace Main {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail_with_errno() { throw std::system_error(errno, std::generic_category()); }

std::optional<FileStatus> status_at(int directory, const char* path, int flags) {
  struct statx status;
  if (statx(directory, path, flags, STATX_TYPE | STATX_INO | STATX_MNT_ID, &status) != 0) {
    return std::nullopt;
  }
  const bool tells_mount_root = status.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT;
  const bool tells_mount_id = status.stx_mask & STATX_MNT_ID;
  return FileStatus{
      {makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino},
      static_cast<mode_t>(status.stx_mode & S_IFMT),
      tells_mount_root && (status.stx_attributes & STATX_ATTR_MOUNT_ROOT),
      tells_mount_id ? MountLookup::told(status.stx_mnt_id) : mount_id_at(directory, path, flags)};
}

// A link named last is not followed; "not a directory" covers a link, "no such file" one that
// went away.
Descriptor open_directory_at(int directory, const char* name) {
  const int fd = openat(directory, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno != ENOTDIR && errno != ELOOP && errno != ENOENT) fail_with_errno();
  return Descriptor(fd);
}

// One record of getdents64, read field by field: the records lie in a block of bytes, aligned
// only as the block is.
struct Record {
  decltype(dirent64::d_ino) inode;
  size_t length;
  const char* name;
};

Record record_at(const char* bytes) {
  Record record{0, 0, bytes + offsetof(struct dirent64, d_name)};
  decltype(dirent64::d_reclen) length;
  std::memcpy(&record.inode, bytes + offsetof(struct dirent64, d_ino), sizeof record.inode);
  std::memcpy(&length, bytes + offsetof(struct dirent64, d_reclen), sizeof length);
  record.length = length;
  return record;
}

// The entries of an open directory, read from the system a batch at a time. A whole batch is held
// only while the directory is the one being read: one that the walk goes down from keeps the
// entries not handed out yet, in a block at most twice their size.
class DirectoryEntries {
 public:
  // An empty descriptor stands for the directory that failed to open.
  explicit DirectoryEntries(Descriptor directory) : directory_(std::move(directory)) {
    if (!directory_) fail_with_errno();
  }

  int descriptor() const { return directory_.get(); }

  // The next name other than "." and "..", or nullptr at the end. It lasts until the next call or
  // `keep_unread`.
  const char* next_name() {
    for (;;) {
      if (next_ == records_.size() && !read_batch()) return nullptr;
      const Record record = record_at(records_.data() + next_);
      next_ += record.length;
      const std::string_view name = record.name;
      if (record.inode != 0 && name != "." && name != "..") return record.name;
    }
  }

  // Each copy at least halves the block, so that the copies from one batch take less than two
  // batches, however many directories the batch holds.
  void keep_unread() {
    if (2 * (records_.size() - next_) > records_.capacity()) return;
    records_ = std::vector<char>(records_.begin() + next_, records_.end());
    next_ = 0;
  }

 private:
  // As much as a stream of the C library reads at once.
  static constexpr size_t kBatch = 32 * 1024;

  // False at the end of the directory.
  bool read_batch() {
    records_.resize(kBatch);
    const ssize_t length = getdents64(directory_.get(), records_.data(), records_.size());
    if (length < 0) fail_with_errno();
    records_.resize(length);
    next_ = 0;
    return length > 0;
  }

  Descriptor directory_;
  std::vector<char> records_;
  size_t next_ = 0;
};

void remove_at(int directory, const char* name, int flags) {
  if (unlinkat(directory, name, flags) != 0 && errno != ENOENT) fail_with_errno();
}

// Depth first on an explicit stack, so that the depth is limited by the descriptors alone. The
// path of an entry is left to the check to build, should it need it.
void walk(const Descriptor& top, const DirectoryCheck& check, bool removing) {
  std::vector<DirectoryEntries> levels;  // From the top down.
  std::vector<std::string> names;        // Of the levels below the top.
  // A descriptor of its own, so that each walk reads the top from its start.
  levels.emplace_back(open_directory_at(top.get(), "."));
  while (!levels.empty()) {
    DirectoryEntries& level = levels.back();
    const char* const name = level.next_name();
    if (name == nullptr) {
      levels.pop_back();
      if (names.empty()) continue;
      if (removing) remove_at(levels.back().descriptor(), names.back().c_str(), AT_REMOVEDIR);
      names.pop_back();
    } else if (Descriptor inner = open_directory_at(level.descriptor(), name)) {
      check(status_of(inner), EntryPath(names, name));
      names.emplace_back(name);
      level.keep_unread();
      levels.emplace_back(std::move(inner));
    } else if (const auto status = status_at(level.descriptor(), name, AT_SYMLINK_NOFOLLOW)) {
      check(*status, EntryPath(names, name));
      if (removing) remove_at(level.descriptor(), name, 0);
    }
  }
}

}  // namespace

Descriptor::~Descriptor() {
  if (fd_ >= 0) close(fd_);
}

fs::path EntryPath::path() const {
  fs::path path;
  for (const std::string& directory : directories_) path /= directory;
  return path / name_;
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
