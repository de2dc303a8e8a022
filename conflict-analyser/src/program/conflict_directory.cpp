#include "program/conflict_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "program/directory_tree.h"
#include "reader/text_file.h"
#include "support/failure.h"

namespace Main {
namespace {

namespace fs = std::filesystem;

// Following links; a path that cannot be looked at counts as missing.
bool leads_somewhere(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(fs::status(path, ignored));
}

// `path` as an absolute path without links, "." or "..". The parts from the first missing one on
// are kept as written, less the "." and ".." among them: once created, "missing/.." leads back to
// where "missing" began.
fs::path followed(const fs::path& path) {
  std::error_code error;
  fs::path existing = path.is_absolute() ? path.root_path() : fs::current_path(error);
  fs::path missing;
  for (const fs::path& part : path.relative_path()) {
    if (error || part.empty() || part == ".") continue;
    if (part == ".." && missing.empty()) {
      existing = existing.parent_path();
    } else if (part == "..") {
      missing = missing.parent_path();
    } else if (missing.empty() && leads_somewhere(existing / part)) {
      existing = fs::canonical(existing / part, error);
    } else {
      missing /= part;
    }
  }
  if (error) file_failure(path, "resolve", error);
  return missing.empty() ? existing : existing / missing;
}

// The directory entry that `path` names: a link named last is that link, not what it links to.
fs::path entry_of(fs::path path) {
  while (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
  const fs::path name = path.filename();
  if (name.empty() || name == "." || name == "..") return followed(path);
  return followed(path.parent_path()) / name;
}

// A protected path as the identities of what must survive: the entry it names, the directory that
// holds the entry, what the path leads to and, for a regular file, the directory that holds that.
// A pipe, such as "/dev/stdin" at the end of one, lies in no directory.
struct Protection {
  std::string description;
  std::vector<FileId> ids;
};

void add_id(std::vector<FileId>& ids, const fs::path& path, bool follow_link) {
  if (const auto status = status_of(path, follow_link)) ids.push_back(status->id);
}

Protection protection_of(const ProtectedPath& place) {
  Protection protection{place.description, {}};
  const fs::path entry = entry_of(place.path);
  add_id(protection.ids, entry, false);
  add_id(protection.ids, entry.parent_path(), true);
  if (const auto target = status_of(place.path, true)) {
    protection.ids.push_back(target->id);
    if (S_ISREG(target->type)) add_id(protection.ids, followed(place.path).parent_path(), true);
  }
  return protection;
}

// Whether `inner`, below `top`, is a mount point. Where the mount of `top` is told, the mounts are
// the test, not the devices: in an overlay over several file systems, a file tells the device of
// its layer, and a bind mount from the same file system has the device of what it is mounted on.
// Only where no way tells the mount of `top` are the devices the test.
bool is_mount_point(const FileStatus& top, const FileStatus& inner) {
  if (inner.is_mount_root) return true;
  if (top.mount.id) return inner.mount.id != top.mount.id;
  return inner.id.device != top.id.device;
}

[[noreturn]] void refuse(const std::string& directory, const std::string& reason) {
  throw Failure("refusing to replace the conflict directory \"" + directory + "\": " + reason);
}

// What must not be removed, compared by identity, so that another mount of a protected directory
// or a link to it is no way round.
class Guard {
 public:
  Guard(std::string directory, std::span<const ProtectedPath> protected_paths)
      : directory_(std::move(directory)) {
    for (const ProtectedPath& place : protected_paths) protections_.push_back(protection_of(place));
  }

  // The entry that is to be replaced.
  void check_entry(const FileStatus& entry) const {
    if (const auto root = status_of("/", true); root && root->id == entry.id) {
      refuse(directory_, "it is the root");
    }
    check_unprotected(entry.id);
  }

  // The directory to be emptied: where a way of telling its mount is there but failed, its
  // entries could be judged by their devices alone, which do not show every mount.
  void check_top(const FileStatus& top) const {
    if (top.mount.failed()) {
      refuse(directory_, "its mount cannot be told: " + top.mount.why_untold());
    }
  }

  // Something below the entry `top`, at `place`. A directory must not be protected, and nothing
  // may be mounted, a file no more than a directory. Where the mount of `top` is told, that of
  // `inner` must be too.
  void check_inside(const FileStatus& top, const FileStatus& inner, const EntryPath& place) const {
    if (S_ISDIR(inner.type)) check_unprotected(inner.id);
    const auto path = [&] { return (fs::path(directory_) / place.path()).string(); };
    if (top.mount.id && !inner.mount.id && !inner.is_mount_root) {
      refuse(directory_,
             "the mount of \"" + path() + "\" cannot be told: " + inner.mount.why_untold());
    }
    if (is_mount_point(top, inner)) {
      refuse(directory_, "it contains the mount point \"" + path() + "\"");
    }
  }

  [[noreturn]] void fail_to_remove(const std::system_error& error) const {
    file_failure(directory_, "remove directory", error.code());
  }

 private:
  void check_unprotected(FileId id) const {
    for (const auto& [description, ids] : protections_) {
      if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
        refuse(directory_, "it is or contains " + description);
      }
    }
  }

  std::string directory_;
  std::vector<Protection> protections_;
};

// Everything below is checked before anything is removed, and checked again as the removal reaches
// it, a directory once it is open: what was moved or mounted meanwhile stops the removal instead of
// being crossed.
void empty_directory(const Descriptor& top, const Guard& guard) {
  const FileStatus top_status = status_of(top);
  guard.check_entry(top_status);
  guard.check_top(top_status);
  const auto check = [&](const FileStatus& inner, const EntryPath& place) {
    guard.check_inside(top_status, inner, place);
  };
  check_tree(top, check);
  empty_tree(top, check);
}

// A link goes, and what it leads to stays. Anything else stays, for creating to fail.
void remove_non_directory(const fs::path& entry, const Guard& guard) {
  const auto status = status_of(entry, false);
  if (!status) return;
  guard.check_entry(*status);
  if (S_ISLNK(status->type) && unlink(entry.c_str()) != 0 && errno != ENOENT) {
    throw std::system_error(errno, std::generic_category());
  }
}

// Removes a link, or empties and removes a directory.
void remove_entry(const fs::path& entry, const Guard& guard) {
  try {
    if (const Descriptor top = open_directory(entry)) {
      empty_directory(top, guard);
      // A directory that cannot go, such as a mount point, is empty now and serves as it is.
      rmdir(entry.c_str());
    } else {
      remove_non_directory(entry, guard);
    }
  } catch (const std::system_error& error) {
    guard.fail_to_remove(error);
  }
}

}  // namespace

fs::path replace_conflict_directory(const std::string& directory,
                                    std::span<const ProtectedPath> protected_paths) {
  if (directory.empty()) refuse(directory, "its name is empty");
  const fs::path entry = entry_of(directory);
  remove_entry(entry, Guard(directory, protected_paths));
  std::error_code error;
  fs::create_directories(entry, error);
  if (error) file_failure(directory, "create directory", error);
  return entry;
}

}  // namespace Main
