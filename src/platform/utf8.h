#pragma once
// UTF-8 encoding of one Unicode character, for text leaving the program.

#include <string>

namespace quorva {

void appendUtf8(std::string& out, char32_t ch);
std::string utf8Of(char32_t ch);

}  // namespace quorva
