/*
 * Reads a file whole, or writes one from the blocks of a producer, and reports a failed open,
 * read, write or close as an exception. Binary mode keeps line ends as they are.
 */
#include "reader/text_file.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "reader/utf8.h"
#include "support/failure.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The reason comes from errno, so this must directly follow the call that it judges.
void check(bool succeeded, const std::string& path, std::string_view verb) {
  if (!succeeded) file_failure(path, verb, {errno, std::generic_category()});
}

}  // namespace

std::string read_text_file(const std::string& path) {
  const File file(std::fopen(path.c_str(), "rb"));
  check(file != nullptr, path, "read");
  std::string text;
  std::array<char, 1 << 14> block;
  while (const size_t length = std::fread(block.data(), 1, block.size(), file.get())) {
    text.append(block.data(), length);
  }
  // A count of zero ends the loop both at the end of the file and on an error.
  check(std::ferror(file.get()) == 0, path, "read");
  // Checked on the whole text, since a character can straddle two blocks.
  if (!Lexer::is_utf8(text)) throw Failure(path + ": cannot read: invalid UTF-8 byte sequence");
  return text;
}

void write_text_file(const std::string& path, const TextWriter::Producer& produce) {
  File file(std::fopen(path.c_str(), "wb"));
  check(file != nullptr, path, "write");
  std::setvbuf(file.get(), nullptr, _IONBF, 0);  // The text comes in large blocks already.
  TextWriter::run(produce, [&](std::string_view block) {
    check(std::fwrite(block.data(), 1, block.size(), file.get()) == block.size(), path, "write");
  });
  // Closing can report a late write error, which the deleter would ignore. The release prevents a
  // second close.
  check(std::fclose(file.release()) == 0, path, "write");
}

void file_failure(const std::string& path, std::string_view verb, std::error_code reason) {
  throw Failure(path + ": cannot " + std::string(verb) + ": " + reason.message());
}
