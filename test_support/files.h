#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

// A fresh directory that is removed, with everything in it, when the object goes.
class TempDir {
 public:
  // In the temporary directory of the system, or in `parent`.
  TempDir();
  explicit TempDir(const std::filesystem::path& parent);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Where a test puts the programs that it makes and runs: in the build tree, since the temporary
// directory may be one that programs cannot run from.
std::filesystem::path program_scratch_directory();

// Both throw std::runtime_error when the file cannot be used.
std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, std::string_view text);

}  // namespace test_support
