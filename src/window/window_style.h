#pragma once
// How a window or a menu is framed: its border and its colour.

#include "window/rect.h"

namespace quorva {

// The border styles, by the characters they are drawn with.
enum class Border {
    None,         // no border, no title
    Single,       // ┌─┐ │ └─┘, title in ┤ ├
    Double,       // ╔═╗ ║ ╚═╝, title in ╡ ╞
    LightShade,   // ░ all round
    MediumShade,  // ▒ all round
    DarkShade,    // ▓ all round
    Block,        // █ all round
    Squares,      // ■ corners, ═ and ║ edges
    Blank,        // character 0 all round: shows as blank
};
inline constexpr int kBorderStyles = 9;

// The cells inside the border drawn on `outer` (all of them without one).
constexpr Rect interiorOf(const Rect& outer, Border border) { return border == Border::None ? outer : outer.inset(1); }

struct WindowStyle {
    Border border = Border::Single;
    int colour = 0x07;  // attribute byte; only its low 8 bits are used
};

}  // namespace quorva
