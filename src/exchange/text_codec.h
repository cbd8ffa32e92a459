#pragma once
// CP437 card text to UTF-8 and back.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/utf8.h"

namespace quorva::exchange {

using quorva::appendUtf8;
// The characters of `text`, or nothing when it is not well-formed UTF-8
// (overlong forms, surrogates and truncated sequences included).
std::optional<std::u32string> decodeUtf8(std::string_view text);
bool isValidUtf8(std::string_view text);

// Each byte as the character it shows; 0 and 255 show as blanks, as on screen.
std::string cp437ToUtf8(std::string_view cp437);

// Each byte as a character of its own, so that the text comes back byte for
// byte: as cp437ToUtf8, except 0 is U+2400 (the symbol for null) and 255 the
// no-break space.
std::string cp437ToUtf8Exact(std::string_view cp437);
// The bytes of cp437ToUtf8Exact text; nothing when a character is not one
// of the 256 (a line end included: split lines first).
std::optional<std::string> utf8ToCp437Exact(std::string_view utf8);
// UTF-8 text split at its line ends.
std::vector<std::string> splitLines(std::string_view text);

}  // namespace quorva::exchange
