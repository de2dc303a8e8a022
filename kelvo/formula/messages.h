// Message printing and small text helpers.
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

// The message behind a red ERROR tag, on the error stream. Does not end the process.
void print_error(std::string_view message);

// The message behind a blue MESSAGE tag, on standard output.
void print_msg(std::string_view message);

std::string convert_to_string(std::integral auto number) { return std::to_string(number); }

// Creates or truncates the file. False when the text could not be written whole.
bool file_write(const std::string& path, std::string_view text);

// The pieces between single blanks; a trailing blank gives no empty last piece.
std::vector<std::string> split_str(const std::string& text);

}  // namespace kelvo
