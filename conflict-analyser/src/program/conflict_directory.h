#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace Main {

// A file or directory that must survive, and how a message calls it.
struct ProtectedPath {
  std::string path;
  std::string description;
};

// Leaves an empty directory at `directory`. The entry to replace is worked out first: the path with
// every link followed, except that a link named last is itself the entry; a path that ends in "."
// or ".." names the directory it leads to. A link there is removed and its target left alone; a
// directory is emptied and removed, or kept empty when it cannot go (a mount point). Then the
// directory is created with its missing parents, and its path without links returned. Fails before
// anything is created or removed if `directory` is the empty text, if the entry is the root or is
// or contains one of the protected paths, or if anything below it is a mount point. Directories
// are compared by identity, and the removal never leaves the mount of the entry.
std::filesystem::path replace_conflict_directory(const std::string& directory,
                                                 std::span<const ProtectedPath> protected_paths);

}  // namespace Main
