#pragma once
// Code page 437 on a Unicode terminal: the glyph every screen byte shows as,
// and the code a typed Unicode character stands for.

#include <cstdint>
#include <string>

namespace quorva::cp437 {

// The Unicode character shown for `code`. Control codes 1-31 and 127 show
// their PC glyphs (☺ … ▼, ⌂); 0 and 255 show as a blank, so no screen byte
// ever reaches the terminal as a control character.
char32_t glyph(std::uint8_t code);
// The glyph as UTF-8.
std::string glyphUtf8(std::uint8_t code);
// The CP437 code a typed character stands for: ASCII 32-126 as themselves,
// the accented letters, symbols and box pieces as their codes 128-255;
// -1 for characters that CP437 lacks (and for control characters).
int fromUnicode(char32_t ch);

}  // namespace quorva::cp437
