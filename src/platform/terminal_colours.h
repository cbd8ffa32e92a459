#pragma once
// How a screen cell's colour is shown on a terminal of a given colour depth:
// the PC colours, and the bold, blink and reverse attributes that stand in
// for what the terminal lacks.

#include <cstdint>

namespace quorva {

enum class ColourDepth {
    None,     // monochrome (vt100): light backgrounds in reverse video, bright as bold
    Eight,    // colors#8 (xterm, linux): bright foregrounds as bold
    Sixteen,  // the bright palette
};

struct TerminalColour {
    int foreground = 7;  // PC colour: 0-15 with Sixteen, 0-7 otherwise
    int background = 0;  // PC colour 0-7
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const TerminalColour&) const = default;
};

// The colour for a cell holding CP437 `ch` in `attr` (background in bits 4-6,
// foreground in bits 0-3, bit 7 blink).
TerminalColour terminalColour(std::uint8_t ch, std::uint8_t attr, ColourDepth depth);

// PC colour number (0-7) to ANSI colour number: the PC has blue where ANSI has red.
int ansiOfPc(int pcColour);

}  // namespace quorva
