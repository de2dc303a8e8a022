// What the program tells its user while it runs.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace Console {

// To standard output, without and with a line end.
void print(std::string_view text);
void print_line(std::string_view text);

// A diagnostic line on the error stream. Standard output is flushed first, so that the two keep
// their order when they go to one file.
void trace(std::string_view line);

// Flushes standard output, and fails if any of it could not be written.
void finish();

// In seconds, without trailing zeros: "0.00125s", "2s".
std::string duration_text(std::chrono::microseconds duration);

}  // namespace Console
