/*
 * Writes tagged messages to the terminal streams and offers two text helpers that keep no state
 * between calls.
 */
#include "formula/messages.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace kelvo {

void print_error(std::string_view message) {
  std::cerr << "\033[31mERROR\033[0m: " << message << '\n';
}

void print_msg(std::string_view message) {
  std::cout << "\033[34mMESSAGE\033[0m: " << message << '\n';
}

bool file_write(const std::string& path, std::string_view text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  // Closing flushes the buffer, so a write that fails at that late point still shows in the fail
  // bit read below.
  file.close();
  return !file.fail();
}

std::vector<std::string> split_str(const std::string& text) {
  std::vector<std::string> pieces;
  std::istringstream stream(text);
  for (std::string piece; std::getline(stream, piece, ' ');) pieces.push_back(piece);
  return pieces;
}

}  // namespace kelvo
