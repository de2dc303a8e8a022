#include "conflict_directory.h"

#include <filesystem>

#include "support/failure.h"
#include "text_file.h"

namespace Main {
namespace {

namespace fs = std::filesystem;

fs::path resolved(const fs::path& path) {
  std::error_code error;
  const fs::path canonical = fs::canonical(path, error);
  return error ? fs::absolute(path, error) : canonical;
}

// The directory entry that a path names: every link is resolved but a final one.
fs::path entry_of(fs::path path) {
  if (!path.has_filename()) path = path.parent_path();
  if (path.filename() == "." || path.filename() == "..") return resolved(path);
  return resolved(path.parent_path() / ".") / path.filename();
}

// Files are compared by identity, so no spelling of a path gets past.
bool is_or_contains(const fs::path& directory, fs::path place) {
  for (std::error_code ignored;; place = place.parent_path()) {
    if (fs::equivalent(directory, place, ignored)) return true;
    if (!place.has_relative_path()) return false;
  }
}

[[noreturn]] void refuse(const std::string& directory, const std::string& reason) {
  throw Failure("refusing to replace the conflict directory \"" + directory + "\": " + reason);
}

void check_replaceable(const std::string& directory,
                       std::span<const ProtectedPath> protected_paths) {
  std::error_code ignored;
  if (fs::equivalent(directory, "/", ignored)) refuse(directory, "it is the root");
  for (const auto& [path, description] : protected_paths) {
    if (is_or_contains(directory, resolved(path)) || is_or_contains(directory, entry_of(path))) {
      refuse(directory, "it is or contains " + description);
    }
  }
}

void create_with_parents(const std::string& directory) {
  std::error_code error;
  fs::create_directories(directory, error);
  if (error) file_failure(directory, "create directory", error);
}

}  // namespace

void replace_conflict_directory(const std::string& directory,
                                std::span<const ProtectedPath> protected_paths) {
  if (directory.empty()) refuse(directory, "its name is empty");
  check_replaceable(directory, protected_paths);
  // A path such as "new/../old" names an existing directory only once its parents are there.
  create_with_parents(directory);
  check_replaceable(directory, protected_paths);

  std::error_code error;
  fs::remove_all(entry_of(directory), error);
  if (error) file_failure(directory, "remove directory", error);
  create_with_parents(directory);
}

}  // namespace Main
