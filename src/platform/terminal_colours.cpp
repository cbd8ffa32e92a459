#include "platform/terminal_colours.h"

namespace quorva {

namespace {

// Grey, brown, cyan and green backgrounds are light: black text reads on
// them, and a monochrome terminal shows them in reverse video.
bool lightBackground(int pcColour) { return pcColour == 7 || pcColour == 6 || pcColour == 3 || pcColour == 2; }

// Block and shade characters paint areas (the logo, the background's edge)
// rather than text: their colours stay as drawn even where they merge.
bool blockGlyph(std::uint8_t ch) { return (ch >= 176 && ch <= 178) || (ch >= 219 && ch <= 223); }

}  // namespace

int ansiOfPc(int pcColour) {
    static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kAnsi[pcColour & 7];
}

TerminalColour terminalColour(std::uint8_t ch, std::uint8_t attr, ColourDepth depth) {
    TerminalColour shown;
    const int foreground = attr & 0x0F;
    shown.background = (attr >> 4) & 0x07;
    shown.blink = (attr & 0x80) != 0;
    switch (depth) {
        case ColourDepth::Sixteen:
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
