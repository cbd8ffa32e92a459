#include "platform/terminal_colours.h"

#include <array>

namespace quorva {

namespace {

// Grey, brown, cyan and green backgrounds are light: black text reads on
// them, and a monochrome terminal shows them in reverse video.
bool lightBackground(int pcColour) { return pcColour == 7 || pcColour == 6 || pcColour == 3 || pcColour == 2; }

// Block and shade characters paint areas (the logo, the background's edge)
// rather than text: their colours stay as drawn even where they merge.
bool blockGlyph(std::uint8_t ch) { return (ch >= 176 && ch <= 178) || (ch >= 219 && ch <= 223); }

constexpr std::array<Rgb, 16> kVga = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// xterm's palette entry 16-255: the colour cube, then 24 greys.
constexpr Rgb xtermEntry(int index) {
    constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};
    if (index >= 232) {
        const int grey = 8 + 10 * (index - 232);
        return {grey, grey, grey};
    }
    const int cube = index - 16;
    return {kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6], kCubeLevels[cube % 6]};
}

constexpr int distance(const Rgb& a, const Rgb& b) {
    return (a.red - b.red) * (a.red - b.red) + (a.green - b.green) * (a.green - b.green) +
           (a.blue - b.blue) * (a.blue - b.blue);
}

constexpr std::array<int, 16> kNearestEntries = [] {
    std::array<int, 16> nearest{};
    for (std::size_t pc = 0; pc < kVga.size(); ++pc) {
        int best = 16;
        for (int index = 17; index < 256; ++index)
            if (distance(xtermEntry(index), kVga[pc]) < distance(xtermEntry(best), kVga[pc])) best = index;
        nearest[pc] = best;
    }
    return nearest;
}();

}  // namespace

int ansiOfPc(int pcColour) {
    static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kAnsi[pcColour & 7];
}

Rgb vgaRgb(int pcColour) { return kVga[static_cast<std::size_t>(pcColour & 15)]; }

int paletteIndexOf(int pcColour) { return kNearestEntries[static_cast<std::size_t>(pcColour & 15)]; }

ColourDepth colourDepthFor(int colours, int pairs, std::string_view colorterm, std::string_view palette) {
    if (colours <= 0 || pairs <= 0) return ColourDepth::None;
    if (palette != "terminal") {
        // An entry with more than 256 colours takes RGB values directly.
        if (colours > 256 || (colours == 256 && (colorterm == "truecolor" || colorterm == "24bit")))
            return ColourDepth::TrueColour;
        if (colours == 256) return ColourDepth::Palette256;
    }
    return colours >= 16 && pairs > 128 ? ColourDepth::Sixteen : ColourDepth::Eight;
}

TerminalColour terminalColour(std::uint8_t ch, std::uint8_t attr, ColourDepth depth) {
    TerminalColour shown;
    const int foreground = attr & 0x0F;
    shown.background = (attr >> 4) & 0x07;
    shown.blink = (attr & 0x80) != 0;
    switch (depth) {
        case ColourDepth::Sixteen:
        case ColourDepth::Palette256:
        case ColourDepth::TrueColour:
            shown.foreground = foreground;
            break;
        case ColourDepth::Eight:
            shown.foreground = foreground & 7;
            shown.bold = (foreground & 8) != 0;
            // Bright white on light grey would arrive as bold white on white:
            // where only brightness told text from its background, a
            // contrasting colour keeps it readable (blue on grey, as bright
            // labels stand out from the black text beside them).
            if (shown.bold && shown.foreground == shown.background && !blockGlyph(ch))
                shown.foreground = shown.background == 7 ? 1 : lightBackground(shown.background) ? 0 : 7;
            break;
        case ColourDepth::None:
            shown.foreground = 7;
            shown.bold = (foreground & 8) != 0;
            shown.reverse = lightBackground(shown.background);
            shown.background = 0;
            break;
    }
    return shown;
}

}  // namespace quorva
