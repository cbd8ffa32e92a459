#pragma once
// UTF-8 encoding of one Unicode character, for text leaving the program, and
// decoding of one, for text coming in.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorva {

void appendUtf8(std::string& out, char32_t ch);
std::string utf8Of(char32_t ch);

struct Utf8Character {
    char32_t value;
    std::size_t length;  // in bytes, 1..4
};
// The well-formed UTF-8 character at byte `at` of `text` (no overlong form,
// surrogate or value past U+10FFFF, nor one cut short), or nothing.
std::optional<Utf8Character> utf8CharacterAt(std::string_view text, std::size_t at);

}  // namespace quorva
