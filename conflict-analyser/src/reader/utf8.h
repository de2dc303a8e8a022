// Texts are held as UTF-8 throughout, which is also what the scanner's automaton reads.
#pragma once

#include <string>
#include <string_view>

namespace Lexer {

// The one to four bytes of a code point.
std::string utf8Encode(char32_t c);

// Whether `bytes` is well-formed: no stray, missing or overlong bytes, no surrogates and nothing
// beyond U+10FFFF.
bool is_utf8(std::string_view bytes);

}  // namespace Lexer
