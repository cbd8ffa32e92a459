#include "exchange/folded_text.h"

#include <array>

#include "platform/ascii_case.h"

namespace quorva::exchange {

namespace {

// CP437 codes 128 to 165 (Ç ü é â ä à å ç ê ë è ï î ì Ä Å É æ Æ ô ö ò û ù ÿ
// Ö Ü ¢ £ ¥ ₧ ƒ á í ó ú ñ Ñ): the letters without their accents; the
// currency signs stay as they are.
constexpr std::array<std::string_view, 38> kPlainLetters = {
    "C", "U", "E", "A", "A", "A", "A", "C", "E", "E", "E", "I", "I", "I", "A", "A", "E", "AE", "AE",
    "O", "O", "O", "U", "U", "Y", "O", "U", "",  "",  "",  "",  "",  "A", "I", "O", "U", "N", "N",
};
constexpr unsigned char kSharpS = 225;

}  // namespace

std::string foldedForSearch(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (char ch : cp437) {
        const auto code = static_cast<unsigned char>(ch);
        const std::string_view plain = code >= 128 && code <= 165 ? kPlainLetters[code - 128] : std::string_view{};
        if (!plain.empty()) out += plain;
        else if (code == kSharpS) out += "SS";
        else out.push_back(upperAscii(ch));
    }
    return out;
}

}  // namespace quorva::exchange
