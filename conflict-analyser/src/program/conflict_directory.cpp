#include "program/conflict_directory.h"

#include <filesystem>
#include <vector>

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

fs::file_status entry_status(const fs::path& entry) {
  std::error_code ignored;
  return fs::symlink_status(entry, ignored);
}

bool is_link(const fs::path& entry) { return fs::is_symlink(entry_status(entry)); }

// Whether removing `entry` takes `place` with it. A directory is compared by identity, so a second
// mount of it is no way round.
bool is_or_contains(const fs::path& entry, fs::path place) {
  if (is_link(entry)) return entry == place;
  for (std::error_code ignored;; place = place.parent_path()) {
    if (fs::equivalent(entry, place, ignored)) return true;
    if (!place.has_relative_path()) return false;
  }
}

[[noreturn]] void refuse(const std::string& directory, const std::string& reason) {
  throw Failure("refusing to replace the conflict directory \"" + directory + "\": " + reason);
}

void check_replaceable(const std::string& directory, const fs::path& entry,
                       std::span<const ProtectedPath> protected_paths) {
  if (is_or_contains(entry, "/")) refuse(directory, "it is the root");
  for (const auto& [path, description] : protected_paths) {
    if (is_or_contains(entry, entry_of(path)) || is_or_contains(entry, followed(path))) {
      refuse(directory, "it is or contains " + description);
    }
  }
}

std::vector<fs::path> contents(const fs::path& directory, std::error_code& error) {
  std::vector<fs::path> paths;
  for (fs::directory_iterator it(directory, error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    paths.push_back(it->path());
  }
  return paths;
}

// Removes a link, or empties and removes a directory. Anything else stays, for creating to fail.
void remove_entry(const std::string& directory, const fs::path& entry) {
  const fs::file_status status = entry_status(entry);
  std::error_code error;
  if (fs::is_symlink(status)) fs::remove(entry, error);
  if (fs::is_directory(status)) {
    for (const fs::path& path : contents(entry, error)) {
      if (!error) fs::remove_all(path, error);
    }
    // A directory that cannot go, such as a mount point, is empty now and serves as it is.
    std::error_code ignored;
    if (!error) fs::remove(entry, ignored);
  }
  if (error) file_failure(directory, "remove directory", error);
}

}  // namespace

fs::path replace_conflict_directory(const std::string& directory,
                                    std::span<const ProtectedPath> protected_paths) {
  if (directory.empty()) refuse(directory, "its name is empty");
  const fs::path entry = entry_of(directory);
  check_replaceable(directory, entry, protected_paths);
  remove_entry(directory, entry);
  std::error_code error;
  fs::create_directories(entry, error);
  if (error) file_failure(directory, "create directory", error);
  return entry;
}

}  // namespace Main
