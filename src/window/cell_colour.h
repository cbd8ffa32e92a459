#pragma once
// Colour arguments as screen cells show them. A colour argument is an
// attribute byte, background in the high four bits and foreground in the low
// four; a background of 8 to 15 is shown as that number minus 8 and never
// blinks. The cell's top bit means blink, which only a foreground of 16 or
// more asks for (setColour).

#include <cstdint>

namespace quorva {

constexpr std::uint8_t cellColour(int colour) { return static_cast<std::uint8_t>(colour & 0x7F); }

// Foreground and background exchanged (a highlighted list entry, the scroll
// arrows), then shown by the same rule.
constexpr std::uint8_t swappedCellColour(int colour) {
    return cellColour(((colour & 0x0F) << 4) | ((colour >> 4) & 0x0F));
}

}  // namespace quorva
