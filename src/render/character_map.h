#pragma once
// The Unicode character a printed byte stands for in a symbol set.

#include <cstdint>

namespace quorva::render {

enum class SymbolSet {
    Pc8,     // code page 437, as the screen shows it
    Latin1,  // ISO 8859-1
    Other,   // any other set: ASCII, and the upper half read as ISO 8859-1
};

// 0 when the byte prints nothing.
char32_t characterFor(std::uint8_t code, SymbolSet set);

}  // namespace quorva::render
