// The bytes an update sends to the terminal: the changed cells only, colours
// and attributes set with the terminal's strings, the terminal's last cell
// written without scrolling it, the cursor shown as the screen has it.

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal_painter.h"

namespace quorva {
namespace {

// An xterm-like terminal with sixteen colours.
TerminalCapabilities xtermLike() {
    TerminalCapabilities caps;
    caps.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
    caps.clearScreen = "\x1b[H\x1b[2J";
    caps.attributesOff = "\x1b[m";
    caps.bold = "\x1b[1m";
    caps.blink = "\x1b[5m";
    caps.reverse = "\x1b[7m";
    caps.setForeground = "\x1b[%?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%;m";
    caps.setBackground = "\x1b[4%p1%dm";
    caps.colours = 256;
    caps.colourPairs = 65536;
    caps.cursorHidden = "\x1b[?25l";
    caps.cursorNormal = "\x1b[?25h";
    caps.cursorShape = "\x1b[%p1%d q";
    caps.autoMargins = true;
    caps.wrapsLate = true;
    return caps;
}

std::array<std::string, 256> plainGlyphs() {
    std::array<std::string, 256> glyphs;
    for (int code = 0; code < 256; ++code) glyphs[static_cast<std::size_t>(code)] = std::string(1, code >= 32 && code < 127 ? static_cast<char>(code) : '#');
    return glyphs;
}

Screen filled(std::uint8_t attr) {
    Screen screen;
    for (auto& row : screen.cells)
        for (Cell& cell : row) cell = Cell{' ', attr};
    return screen;
}

struct PainterTest : ::testing::Test {
    TerminalCapabilities caps = xtermLike();
    std::array<std::string, 256> glyphs = plainGlyphs();

    // What an update from `before` to `after` sends, `before` being on the terminal.
    std::string update(TerminalPainter& painter, const Screen& before, const Screen& after, int lines = 25,
                       int columns = 80) {
        std::string out;
        painter.paint(before, lines, columns, out);
        out.clear();
        painter.paint(after, lines, columns, out);
        return out;
    }
};

TEST_F(PainterTest, FirstUpdateClearsAndDrawsEveryCell) {
    TerminalPainter painter(caps, ColourDepth::Sixteen, glyphs);
    Screen screen = filled(0x1F);  // bright white on blue
    screen.at(0, 0).ch = 'Q';
    std::string out;
    painter.paint(screen, 25, 80, out);
    EXPECT_EQ(out.rfind("\x1b[m\x1b[H\x1b[2J\x1b[1;1H\x1b[97m\x1b[44mQ", 0), 0u) << out;
    EXPECT_TRUE(out.ends_with("\x1b[1;1H\x1b[?25l")) << out;
    // Every cell once, the colour set once.
    std::string text;
    int colourChanges = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] != '\x1b') {
            text += out[i];
            continue;
        }
        const std::size_t end = out.find_first_of("HJmlh", i);
        colourChanges += out[end] == 'm' && out.compare(i, 3, "\x1b[m") != 0;
        i = end;
    }
    EXPECT_EQ(text, "Q" + std::string(1999, ' '));
    EXPECT_EQ(colourChanges, 2);  // foreground and background
}

TEST_F(PainterTest, LaterUpdatesSendTheChangedCellsOnly) {
    TerminalPainter painter(caps, ColourDepth::Sixteen, glyphs);
    const Screen before = filled(0x07);
    Screen after = before;
    after.at(4, 10).ch = 'A';  // same colour
    after.at(4, 13).ch = 'B';  // two unchanged cells between: written again, no move
    after.at(20, 70) = Cell{'C', 0x4E};  // yellow on red
    EXPECT_EQ(update(painter, before, after), "\x1b[5;11HA  B\x1b[21;71H\x1b[93m\x1b[41mC\x1b[1;1H");
    // Nothing changed: nothing sent.
    EXPECT_EQ(update(painter, after, after), "");
}

TEST_F(PainterTest, PcColoursGoOutAsPaletteEntriesOrRgbOnlyWhenTheyChange) {
    // xterm-256color's own strings.
    caps.setForeground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    caps.setBackground = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    const Screen before = filled(0x70);
    Screen after = before;
    after.at(2, 4) = Cell{'L', 0x7F};  // a label: bright white on light grey
    after.at(2, 5) = Cell{'x', 0x7F};
    after.at(2, 6) = Cell{'y', 0x70};  // black on light grey: the foreground alone changes
    after.at(3, 0) = Cell{'B', 0x1F};  // bright white on blue: the background alone changes
    struct Case {
        ColourDepth depth;
        const char* sent;
    } cases[] = {
        {ColourDepth::Palette256, "\x1b[3;5H\x1b[38;5;231mLx\x1b[38;5;16my\x1b[4;1H\x1b[38;5;231m\x1b[48;5;19mB\x1b[1;1H"},
        {ColourDepth::TrueColour,
         "\x1b[3;5H\x1b[38;2;255;255;255mLx\x1b[38;2;0;0;0my\x1b[4;1H\x1b[38;2;255;255;255m\x1b[48;2;0;0;170mB"
         "\x1b[1;1H"},
    };
    for (const Case& c : cases) {
        TerminalPainter painter(caps, c.depth, glyphs);
        EXPECT_EQ(update(painter, before, after), c.sent);
        EXPECT_EQ(update(painter, after, after), "");
    }
}

TEST_F(PainterTest, AnAttributeIsDroppedByResettingThenColoursAreSetAgain) {
    TerminalPainter painter(caps, ColourDepth::Eight, glyphs);
    const Screen before = filled(0x8F);  // blinking bright white: bold and blink on eight colours
    Screen after = before;
    after.at(0, 1) = Cell{'Y', 0x07};
    EXPECT_EQ(update(painter, before, after), "\x1b[1;2H\x1b[m\x1b[37m\x1b[40mY\x1b[1;1H");
}

TEST_F(PainterTest, EachAttributeAloneIsDroppedByResetting) {
    const struct {
        const char* what;
        ColourDepth depth;
        std::uint8_t from;
        const char* sent;
    } cases[] = {
        {"blink", ColourDepth::Sixteen, 0x87, "\x1b[1;2H\x1b[m\x1b[37m\x1b[40mY\x1b[1;1H"},
        {"bold", ColourDepth::Eight, 0x0F, "\x1b[1;2H\x1b[m\x1b[37m\x1b[40mY\x1b[1;1H"},
        {"reverse", ColourDepth::None, 0x70, "\x1b[1;2H\x1b[mY\x1b[1;1H"},
    };
    for (const auto& c : cases) {
        TerminalPainter painter(caps, c.depth, glyphs);
        const Screen before = filled(c.from);
        Screen after = before;
        after.at(0, 1) = Cell{'Y', 0x07};
        EXPECT_EQ(update(painter, before, after), c.sent) << c.what;
    }
}

TEST_F(PainterTest, TheLastCellIsWrittenWithoutScrolling) {
    Screen after = filled(0x07);
    after.at(24, 79).ch = 'Z';
    {  // Wraps late (xenl): written as any other.
        TerminalPainter painter(caps, ColourDepth::Sixteen, glyphs);
        EXPECT_EQ(update(painter, filled(0x07), after), "\x1b[25;80HZ\x1b[1;1H");
    }
    caps.wrapsLate = false;
    caps.marginsOff = "\x1b[?7l";
    caps.marginsOn = "\x1b[?7h";
    {  // Wraps at once: wrapping is off for that cell.
        TerminalPainter painter(caps, ColourDepth::Sixteen, glyphs);
        EXPECT_EQ(update(painter, filled(0x07), after), "\x1b[25;80H\x1b[?7lZ\x1b[?7h\x1b[1;1H");
    }
    caps.marginsOff.clear();
    {  // And cannot be stopped from wrapping: the cell is left.
        TerminalPainter painter(caps, ColourDepth::Sixteen, glyphs);
        EXPECT_EQ(update(painter, filled(0x07), after), "");
    }
    {  // A bigger terminal: the screen's corner is not the terminal's.
        TerminalPainter painter(caps, ColourDepth::Sixteen, glyphs);
        EXPECT_EQ(update(painter, filled(0x07), after, 30, 100), "\x1b[25;80HZ\x1b[1;1H");
    }
}

TEST_F(PainterTest, CursorShowsAsTheScreensShapeOnlyWhenItChanges) {
    TerminalPainter painter(caps, ColourDepth::Sixteen, glyphs);
    Screen before = filled(0x07);
    Screen after = before;
    after.cursorVisible = true;
    after.cursorRow = 3;
    after.cursorColumn = 7;
    after.cursorTop = 6;  // lower half: underline
    EXPECT_EQ(update(painter, before, after), "\x1b[4;8H\x1b[?25h\x1b[3 q");
    Screen block = after;
    block.cursorTop = 0;
    EXPECT_EQ(update(painter, after, block), "\x1b[?25h\x1b[1 q");
    EXPECT_EQ(update(painter, block, block), "");
}

TEST_F(PainterTest, AfterForgettingEverythingIsDrawnAgain) {
    TerminalPainter painter(caps, ColourDepth::None, glyphs);
    const Screen screen = filled(0x70);  // black on grey: reverse video without colour
    std::string out;
    painter.paint(screen, 25, 80, out);
    painter.forget();
    out.clear();
    painter.paint(screen, 25, 80, out);
    EXPECT_EQ(out.rfind("\x1b[m\x1b[H\x1b[2J\x1b[1;1H\x1b[7m ", 0), 0u) << out.substr(0, 40);
}

TEST_F(PainterTest, EnlargeRequestIsSentOnceForEachSize) {
    TerminalPainter painter(caps, ColourDepth::Sixteen, glyphs);
    std::string out;
    painter.paintEnlargeRequest(24, 80, out);
    EXPECT_EQ(out.rfind("\x1b[m\x1b[H\x1b[2J\x1b[1;1HQuorva needs a terminal of at least 80 x 25.", 0), 0u) << out;
    out.clear();
    painter.paintEnlargeRequest(24, 80, out);
    EXPECT_EQ(out, "");
    painter.paintEnlargeRequest(20, 60, out);
    EXPECT_NE(out.find("This one is 60 x 20."), std::string::npos) << out;
    // Back to a big enough terminal: the screen is drawn whole.
    out.clear();
    painter.paint(filled(0x07), 25, 80, out);
    EXPECT_EQ(out.rfind("\x1b[m\x1b[H\x1b[2J", 0), 0u);
}

}  // namespace
}  // namespace quorva
