#pragma once
// Text in a named character set, as UTF-8, through the C library's iconv.

#include <optional>
#include <string>
#include <string_view>

namespace quorva::exchange {

enum class CharsetProblem { None, UnknownCharset, InvalidText };

struct CharsetText {
    std::string utf8;
    CharsetProblem problem = CharsetProblem::None;
    int badLine = 0;  // with InvalidText: the line (1-based) where the text stops being valid
};

// `bytes` in `charset` (any name iconv knows: ISO-8859-1, WINDOWS-1252,
// SHIFT_JIS ...) converted to UTF-8. UTF-8 itself is only checked.
CharsetText toUtf8(std::string_view bytes, std::string_view charset);

}  // namespace quorva::exchange
