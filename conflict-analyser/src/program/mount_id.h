// The mount through which a file is reached, for the kernels whose statx does not tell it.
#pragma once

#include <cstdint>
#include <optional>

namespace Main {

// The mount of what `path` names relative to the open directory `directory`, with the flags of
// statx: AT_SYMLINK_NOFOLLOW, and AT_EMPTY_PATH for the open file `directory` itself. Asks the
// file handle of the file, which names its mount on file systems that have handles (Linux 2.6.39
// and later), and else the descriptor's entry in /proc (Linux 3.15 and later). Nothing where
// neither answers.
std::optional<uint64_t> mount_id_at(int directory, const char* path, int flags);

}  // namespace Main
