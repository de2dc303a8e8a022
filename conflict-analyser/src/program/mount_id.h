// The mount through which a file is reached, for the kernels whose statx does not tell it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Main {

// What the system tells of the mount of a file: its ID; or nothing, either because no way of
// telling it is there (this kernel or file system lacks each one), or because a way that is there
// failed, for want of a resource or a right, with the error `error`.
struct MountLookup {
  std::optional<uint64_t> id;
  int error = 0;

  static MountLookup told(uint64_t id) { return {id, 0}; }
  static MountLookup no_way() { return {}; }
  static MountLookup failure(int error) { return {std::nullopt, error}; }

  bool failed() const { return error != 0; }
  // Why there is no ID.
  std::string why_untold() const;
};

// The mount of what `path` names relative to the open directory `directory`, with the flags of
// statx: AT_SYMLINK_NOFOLLOW, and AT_EMPTY_PATH for the open file `directory` itself. Asks the
// file handle of the file, which names its mount on file systems that have handles (Linux 2.6.39
// and later), and else the descriptor's entry in /proc (Linux 3.15 and later). A way that is
// missing lets the next one answer; a way that fails gives its error, and the next is not asked.
MountLookup mount_id_at(int directory, const char* path, int flags);

}  // namespace Main
