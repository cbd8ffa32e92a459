/*
 * Tests the code page 437 table: glyph and glyphUtf8 give each of the 256 codes a printable
 * character, and fromUnicode maps a typed character back to its code or -1.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace quorva {
namespace {

TEST(Cp437, GlyphsOfTheIbmTable) {
    struct GlyphCase {
        int code;
        const char* utf8;
    };
    const GlyphCase cases[] = {
        {1, "\u263A"},  {7, "\u2022"},  {13, "\u266A"}, {27, "\u2190"}, {31, "\u25BC"},
        {65, "A"},      {127, "\u2302"}, {130, "\u00E9"}, {156, "\u00A3"}, {176, "\u2591"},
        {179, "\u2502"}, {196, "\u2500"}, {201, "\u2554"}, {219, "\u2588"}, {249, "\u2219"},
        {250, "\u00B7"}, {254, "\u25A0"}, {0, " "},      {255, " "},
    };
    // Codes 0 and 255 both show as a space.
    for (const GlyphCase& c : cases) EXPECT_EQ(cp437::glyphUtf8(static_cast<std::uint8_t>(c.code)), c.utf8) << c.code;
}

TEST(Cp437, NoCodeReachesTheTerminalAsAControlCharacter) {
    for (int code = 0; code < 256; ++code) {
        char32_t ch = cp437::glyph(static_cast<std::uint8_t>(code));
        EXPECT_FALSE(ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) << code;
    }
}

TEST(Cp437, TypedCharactersRoundTrip) {
    // Code 255 is left out because it shows as a space and would map back to 32; codes below 32
    // show symbols that fromUnicode refuses, as the ☺ case shows.
    for (int code = 32; code < 255; ++code) {
        if (code == 127) continue;
        EXPECT_EQ(cp437::fromUnicode(cp437::glyph(static_cast<std::uint8_t>(code))), code) << code;
    }
    EXPECT_EQ(cp437::fromUnicode(U'\u00F1'), 164);  // ñ
    EXPECT_EQ(cp437::fromUnicode(U'\u00FC'), 129);  // ü
    EXPECT_EQ(cp437::fromUnicode(U'\u20AC'), -1);   // € is not in the table
    EXPECT_EQ(cp437::fromUnicode(U'\x1b'), -1);
    EXPECT_EQ(cp437::fromUnicode(U'\u263A'), -1);   // ☺ stands for a control code
}

}  // namespace
}  // namespace quorva
