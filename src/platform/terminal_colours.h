#pragma once
// How a screen cell's colour is shown on a terminal of a given colour depth:
// the PC colours, and the bold, blink and reverse attributes that stand in
// for what the terminal lacks.

#include <cstdint>
#include <string_view>

namespace quorva {

enum class ColourDepth {
    None,        // monochrome (vt100): light backgrounds in reverse video, bright as bold
    Eight,       // colors#8 (xterm, linux): bright foregrounds as bold
    Sixteen,     // the terminal's own sixteen-colour palette
    Palette256,  // the PC colours as the nearest entries of the 256-colour palette
    TrueColour,  // the PC colours as their exact RGB values
};

// The colour depth to show the PC colours in, from the terminal entry's
// colors and pairs, COLORTERM and QUORVA_PALETTE ("terminal": the terminal's
// own palette even where it has more colours).
ColourDepth colourDepthFor(int colours, int pairs, std::string_view colorterm, std::string_view palette);

struct TerminalColour {
    int foreground = 7;  // PC colour: 0-15 with sixteen colours or more, 0-7 otherwise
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

struct Rgb {
    int red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

// What PC colour 0-15 looks like on a VGA display.
Rgb vgaRgb(int pcColour);
// The entry of xterm's 256-colour palette (16-255: the 6 x 6 x 6 cube and the
// grey ramp, never the terminal's own first sixteen) nearest to PC colour 0-15.
int paletteIndexOf(int pcColour);

}  // namespace quorva
