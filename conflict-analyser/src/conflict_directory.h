#pragma once

#include <span>
#include <string>

namespace Main {

// A file or directory that must survive, and how a message calls it.
struct ProtectedPath {
  std::string path;
  std::string description;
};

// Leaves an empty directory at `directory`: one that is there is removed with everything below it,
// and missing parents are created. A symbolic link to a directory is itself replaced; nothing is
// removed through it. Fails, before anything is removed, if `directory` is the empty text or the
// root, or is or contains one of the protected paths.
void replace_conflict_directory(const std::string& directory,
                                std::span<const ProtectedPath> protected_paths);

}  // namespace Main
