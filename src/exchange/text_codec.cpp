/*
 * Converts card text between CP437 bytes and UTF-8 in two forms. In the display form each byte
 * becomes the glyph it shows. In the exact form each of the 256 bytes has a character of its own,
 * so utf8ToCp437Exact can give the bytes back. Every conversion from UTF-8 goes through
 * decodeUtf8, which rejects the whole text at its first bad sequence.
 */
#include "exchange/text_codec.h"

#include <unordered_map>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace quorva::exchange {

namespace {

constexpr char32_t kNullSymbol = U'\u2400';
constexpr char32_t kNoBreakSpace = U'\u00A0';

// Only 0 and 255 differ from the display glyph; giving them characters of their own is what lets
// the exact form be reversed.
char32_t exactCharacter(std::uint8_t code) {
    if (code == 0) return kNullSymbol;
    if (code == 255) return kNoBreakSpace;
    return cp437::glyph(code);
}

int exactCode(char32_t ch) {
    if (ch >= 32 && ch < 127) return static_cast<int>(ch);
    // A constant table, built on first use: character -> code.
    static const std::unordered_map<char32_t, int> codes = [] {
        std::unordered_map<char32_t, int> table;
        // Filled from 255 down to 0, so where two codes give the same character the lower code is
        // the one kept.
        for (int code = 255; code >= 0; --code) table[exactCharacter(static_cast<std::uint8_t>(code))] = code;
        table[U' '] = ' ';
        return table;
    }();
    const auto found = codes.find(ch);
    return found == codes.end() ? -1 : found->second;
}

}  // namespace

std::optional<std::u32string> decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<Utf8Character> character = utf8CharacterAt(text, at);
        if (!character) return std::nullopt;
        out.push_back(character->value);
        at += character->length;
    }
    return out;
}

bool isValidUtf8(std::string_view text) { return decodeUtf8(text).has_value(); }

std::string cp437ToUtf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (char byte : cp437) appendUtf8(out, cp437::glyph(static_cast<std::uint8_t>(byte)));
    return out;
}

std::string cp437ToUtf8Exact(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (char byte : cp437) appendUtf8(out, exactCharacter(static_cast<std::uint8_t>(byte)));
    return out;
}

std::optional<std::string> utf8ToCp437Exact(std::string_view utf8) {
    const auto characters = decodeUtf8(utf8);
    if (!characters) return std::nullopt;
    std::string out;
    out.reserve(characters->size());
    for (char32_t ch : *characters) {
        const int code = exactCode(ch);
        if (code < 0) return std::nullopt;
        out.push_back(static_cast<char>(code));
    }
    return out;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The test is <=, so an empty text gives one empty line and a final line end gives a trailing
    // empty line: "a\nb\n" yields a, b and "". A carriage return stays on its line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace quorva::exchange
