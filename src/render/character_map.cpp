/*
 * Translates a printed byte into the character drawn for it under a symbol set.
 */
#include "render/character_map.h"

#include "platform/cp437.h"

namespace quorva::render {

char32_t characterFor(std::uint8_t code, SymbolSet set) {
    if (set == SymbolSet::Pc8) {
        const char32_t glyph = cp437::glyph(code);
        return glyph == U' ' ? 0 : glyph;
    }
    // Byte 0xE9 gives U+00E9; 32, 127 and 128 to 160 print nothing.
    if ((code > 32 && code < 127) || code > 160) return code;
    return 0;
}

}  // namespace quorva::render
