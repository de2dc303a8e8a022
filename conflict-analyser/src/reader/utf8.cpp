/*
 * Encodes code points as UTF-8 and checks texts by decoding each sequence and encoding it again.
 */
#include "reader/utf8.h"

#include <bit>

namespace Lexer {

// The range of the argument is not checked. U+20AC, for example, gives the bytes 0xE2, 0x82, 0xAC.
std::string utf8Encode(char32_t c) {
  const auto lead = [c](char32_t mark, int shift) {
    return static_cast<char>(mark + (c >> shift));
  };
  const auto tail = [c](int shift) { return static_cast<char>(0x80 + (c >> shift & 0x3F)); };
  if (c <= 0x7F) return {lead(0, 0)};
  if (c <= 0x7FF) return {lead(0xC0, 6), tail(0)};
  if (c <= 0xFFFF) return {lead(0xE0, 12), tail(6), tail(0)};
  return {lead(0xF0, 18), tail(12), tail(6), tail(0)};
}

bool is_utf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const auto lead = static_cast<unsigned char>(bytes.front());
    if (lead < 0x80) {
      bytes.remove_prefix(1);
      continue;
    }
    // Decode leniently; the sequence is sound if encoding the result gives it back.
    const int length = std::countl_one(lead);
    const std::string_view sequence = bytes.substr(0, length);
    char32_t c = lead & (0x7F >> length);
    for (char byte : sequence.substr(1)) c = c << 6 | (byte & 0x3F);
    // The range tests come before the encoding, which makes none itself. The overlong pair 0xC0
    // 0x80 decodes to 0, which encodes as a single byte, so the comparison fails.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || utf8Encode(c) != sequence) return false;
    bytes.remove_prefix(sequence.size());
  }
  return true;
}

}  // namespace Lexer
