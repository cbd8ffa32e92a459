#include "platform/terminal_safe_text.h"

#include <optional>

#include "platform/utf8.h"

namespace quorva {

namespace {

void appendEscape(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
}

// The length of the well-formed UTF-8 character at `at` that is no control
// character, or 0.
std::size_t printableCharacterAt(std::string_view text, std::size_t at) {
    const std::optional<Utf8Character> character = utf8CharacterAt(text, at);
    if (!character) return 0;
    const char32_t value = character->value;
    if (value < 0x20 || value == 0x7F) return 0;
    if (value >= 0x80 && value <= 0x9F) return 0;  // C1 controls: CSI, OSC and the rest
    return character->length;
}

}  // namespace

std::string terminalSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t length = printableCharacterAt(text, at)) {
            out.append(text.substr(at, length));
            at += length;
        } else {
            appendEscape(out, static_cast<unsigned char>(text[at++]));
        }
    }
    return out;
}

}  // namespace quorva
