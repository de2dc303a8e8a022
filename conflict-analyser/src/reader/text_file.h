// Whole text files. A failure names the path and gives the system's reason.
#pragma once

#include <string>
#include <system_error>

#include "support/text_writer.h"

// Fails if the file is not UTF-8.
std::string read_text_file(const std::string& path);

// Creates or truncates the file.
void write_text_file(const std::string& path, const TextWriter::Producer& produce);

// Fails with "<path>: cannot <verb>: <reason>".
[[noreturn]] void file_failure(const std::string& path, std::string_view verb,
                               std::error_code reason);
