// The colour rule on every path that composes or swaps a colour: a background
// of 8 to 15 is shown as that number minus 8 and never blinks; only a
// foreground of 16 or more blinks. Each case: the colour given, the cell the
// screen holds, and what a terminal is sent for it.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/terminal_colours.h"
#include "testkit.h"
#include "window/pick_list.h"
#include "window/popup_menu.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"

namespace quorva {
namespace {

using testkit::SessionTest;

// The SGR sequence that selects the colour, as an xterm-style terminal gets it
// (ANSI numbers: blue is 4, bright foregrounds 90-97; palette indexes and RGB
// values at 256 colours and true colour): the colour written the way a reader
// of terminal output knows it.
std::string sgrOf(const TerminalColour& colour, ColourDepth depth) {
    std::string sgr = "\x1b[0";
    if (colour.bold) sgr += ";1";
    if (colour.blink) sgr += ";5";
    if (colour.reverse) sgr += ";7";
    const auto add = [&sgr](std::string_view prefix, int number) {
        sgr += prefix;
        sgr += std::to_string(number);
    };
    const auto addRgb = [&add](std::string_view prefix, int pc) {
        const Rgb value = vgaRgb(pc);
        add(prefix, value.red);
        add(";", value.green);
        add(";", value.blue);
    };
    switch (depth) {
        case ColourDepth::None: break;
        case ColourDepth::Eight:
        case ColourDepth::Sixteen: {
            const int ansi = ansiOfPc(colour.foreground);
            add(";", colour.foreground >= 8 ? 90 + ansi : 30 + ansi);
            add(";", 40 + ansiOfPc(colour.background));
            break;
        }
        case ColourDepth::Palette256:
            add(";38;5;", paletteIndexOf(colour.foreground));
            add(";48;5;", paletteIndexOf(colour.background));
            break;
        case ColourDepth::TrueColour:
            addRgb(";38;2;", colour.foreground);
            addRgb(";48;2;", colour.background);
            break;
    }
    return sgr + "m";
}

class ColourRuleTest : public SessionTest {
protected:
    ColourRuleTest() { initWindowLayer(s, 5); }
    // Runs a waiting operation until it asks for a key.
    void untilScriptEnds(const std::function<void()>& draw) {
        try {
            draw();
        } catch (const ScriptEnd&) {
        }
    }
    // A menu of two items at the top-left: item 1 highlighted on row 2, item 2 on row 3.
    void menu(int colour) {
        static constexpr std::array<std::string_view, 2> kItems = {"Alpha", "Beta"};
        untilScriptEnds([&] { popupMenu(s, {.title = "Menu", .items = kItems, .style = {Border::Single, colour}}); });
    }
    // A picker of three entries in window 1 (columns 4-19, rows 5-9), entry 1 highlighted.
    void picker(int colour) {
        openWindow(s, 1, {4, 5, 19, 9}, {Border::Single, colour});
        untilScriptEnds([&] { pickFromList(s, 1, colour, {"ONE", "TWO", "THREE"}); });
    }
};

TEST_F(ColourRuleTest, EveryComposedColourFollowsTheRule) {
    struct Case {
        const char* where;
        int colour;
        std::function<void(int)> draw;
        int row, column;  // the cell to look at, 1-based
        std::uint8_t cell;
        const char* sgr16;
        const char* sgr8;
    };
    const auto window = [this](int colour) { openWindow(s, 4, {10, 10, 30, 12}, {Border::Single, colour}); };
    const auto menu = [this](int colour) { this->menu(colour); };
    const auto picker = [this](int colour) { this->picker(colour); };
    const auto text = [this](int colour) {
        setColour(s, colour & 0x1F, colour >> 5);
        printAt(s, 1, 1, "x");
    };
    const Case cases[] = {
        // Windows and prompt boxes: the interior and the border.
        {"window 23", 23, window, 11, 11, 0x17, "\x1b[0;37;44m", "\x1b[0;37;44m"},
        {"window 31", 31, window, 11, 11, 0x1F, "\x1b[0;97;44m", "\x1b[0;1;37;44m"},
        {"window 159 (background 9)", 159, window, 11, 11, 0x1F, "\x1b[0;97;44m", "\x1b[0;1;37;44m"},
        {"window border 0xF0", 0xF0, window, 10, 10, 0x70, "\x1b[0;30;47m", "\x1b[0;30;47m"},
        // Menus: items in the menu colour, the highlight always black on grey.
        {"menu item 23", 23, menu, 3, 2, 0x17, "\x1b[0;37;44m", "\x1b[0;37;44m"},
        {"menu item 0x9E", 0x9E, menu, 3, 2, 0x1E, "\x1b[0;93;44m", "\x1b[0;1;33;44m"},
        {"menu frame 0xCF", 0xCF, menu, 1, 1, 0x4F, "\x1b[0;97;41m", "\x1b[0;1;37;41m"},
        {"menu highlight with 0x9E", 0x9E, menu, 2, 2, 0x70, "\x1b[0;30;47m", "\x1b[0;30;47m"},
        // Picker: the highlighted entry and the scroll arrows swap the colour.
        {"picker entry 23", 23, picker, 6, 5, 0x71, "\x1b[0;34;47m", "\x1b[0;34;47m"},
        {"picker entry 31", 31, picker, 6, 5, 0x71, "\x1b[0;34;47m", "\x1b[0;34;47m"},
        {"picker entry 0x9F", 0x9F, picker, 6, 5, 0x79, "\x1b[0;94;47m", "\x1b[0;1;34;47m"},
        {"picker arrow 0x9F", 0x9F, picker, 6, 19, 0x79, "\x1b[0;94;47m", "\x1b[0;1;34;47m"},
        {"picker other entry 0x9F", 0x9F, picker, 7, 5, 0x1F, "\x1b[0;97;44m", "\x1b[0;1;37;44m"},
        // The text colour: foreground 16 and more blink, background 8 and more do not.
        {"text 15 on 1", 15 | (1 << 5), text, 1, 1, 0x1F, "\x1b[0;97;44m", "\x1b[0;1;37;44m"},
        {"text 31 on 1", 31 | (1 << 5), text, 1, 1, 0x9F, "\x1b[0;5;97;44m", "\x1b[0;1;5;37;44m"},
        {"text 0 on 7", 0 | (7 << 5), text, 1, 1, 0x70, "\x1b[0;30;47m", "\x1b[0;30;47m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        console.screen = Screen{};
        initWindowLayer(s, 5);
        c.draw(c.colour);
        const Cell cell = console.screen.at(c.row - 1, c.column - 1);
        EXPECT_EQ(cell.attr, c.cell);
        EXPECT_EQ(sgrOf(terminalColour(cell.ch, cell.attr, ColourDepth::Sixteen), ColourDepth::Sixteen), c.sgr16);
        EXPECT_EQ(sgrOf(terminalColour(cell.ch, cell.attr, ColourDepth::Eight), ColourDepth::Eight), c.sgr8);
    }
}

// Eight colours show bright as bold: where that alone told text from its
// background, the text takes a contrasting colour. Block glyphs keep theirs.
TEST(TerminalColour, EightColoursNeverHideText) {
    struct Case {
        std::uint8_t ch, attr;
        const char* sgr;
    };
    for (const Case& c : {Case{'N', 0x7F, "\x1b[0;1;34;47m"},    // bright white on grey: blue
                          Case{'x', 0x19, "\x1b[0;1;37;44m"},    // light blue on blue: white
                          Case{'x', 0x3B, "\x1b[0;1;30;46m"},    // light cyan on cyan: black
                          Case{219, 0x4C, "\x1b[0;1;31;41m"},    // the logo's blocks stay light red
                          Case{222, 0x19, "\x1b[0;1;34;44m"},    // the background's edge
                          Case{'x', 0x70, "\x1b[0;30;47m"}}) {
        SCOPED_TRACE(int(c.attr));
        const TerminalColour shown = terminalColour(c.ch, c.attr, ColourDepth::Eight);
        EXPECT_EQ(sgrOf(shown, ColourDepth::Eight), c.sgr);
        EXPECT_EQ(sgrOf(terminalColour(c.ch, c.attr, ColourDepth::Sixteen), ColourDepth::Sixteen).find(";1;"),
                  std::string::npos);
    }
}

// Monochrome: light backgrounds in reverse video, so the menu highlight, the
// picker's entry and the edited line stand out from their surroundings.
TEST(TerminalColour, MonochromeShowsLightBackgroundsReversed) {
    struct Case {
        const char* what;
        std::uint8_t attr;
        const char* sgr;
    };
    for (const Case& c : {Case{"menu item", 0x17, "\x1b[0m"}, Case{"menu highlight", 0x70, "\x1b[0;7m"},
                          Case{"picker entry", 0x71, "\x1b[0;7m"}, Case{"card text", 0x70, "\x1b[0;7m"},
                          Case{"edited line", 0x0F, "\x1b[0;1m"}, Case{"label", 0x7F, "\x1b[0;1;7m"},
                          Case{"calendar today", 0x9F, "\x1b[0;1;5m"}}) {
        EXPECT_EQ(sgrOf(terminalColour('x', c.attr, ColourDepth::None), ColourDepth::None), c.sgr) << c.what;
    }
}

// Where the terminal can show them, the PC's own colours: the nearest entry
// of the 256-colour palette beyond the terminal's own sixteen, or the exact
// VGA value in true colour.
TEST(TerminalColour, PcColoursInTheVgaPalette) {
    struct Case {
        int pc;
        int entry;
        Rgb vga;
    };
    const Case cases[] = {
        {0, 16, {0x00, 0x00, 0x00}},  {1, 19, {0x00, 0x00, 0xAA}},  {2, 34, {0x00, 0xAA, 0x00}},
        {3, 37, {0x00, 0xAA, 0xAA}},  {4, 124, {0xAA, 0x00, 0x00}}, {5, 127, {0xAA, 0x00, 0xAA}},
        {6, 130, {0xAA, 0x55, 0x00}}, {7, 248, {0xAA, 0xAA, 0xAA}}, {8, 240, {0x55, 0x55, 0x55}},
        {9, 63, {0x55, 0x55, 0xFF}},  {10, 83, {0x55, 0xFF, 0x55}}, {11, 87, {0x55, 0xFF, 0xFF}},
        {12, 203, {0xFF, 0x55, 0x55}}, {13, 207, {0xFF, 0x55, 0xFF}}, {14, 227, {0xFF, 0xFF, 0x55}},
        {15, 231, {0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pc);
        EXPECT_EQ(paletteIndexOf(c.pc), c.entry);
        EXPECT_EQ(vgaRgb(c.pc), c.vga);
    }
    // A label, bright white on light grey, and blinking yellow on blue.
    EXPECT_EQ(sgrOf(terminalColour('L', 0x7F, ColourDepth::Palette256), ColourDepth::Palette256),
              "\x1b[0;38;5;231;48;5;248m");
    EXPECT_EQ(sgrOf(terminalColour('L', 0x7F, ColourDepth::TrueColour), ColourDepth::TrueColour),
              "\x1b[0;38;2;255;255;255;48;2;170;170;170m");
    EXPECT_EQ(sgrOf(terminalColour('x', 0x9E, ColourDepth::Palette256), ColourDepth::Palette256),
              "\x1b[0;5;38;5;227;48;5;19m");
}

TEST(TerminalColour, DepthFromTheTerminalAndTheEnvironment) {
    struct Case {
        int colours, pairs;
        const char* colorterm;
        const char* palette;
        ColourDepth depth;
    };
    const Case cases[] = {
        {0, 0, "truecolor", "", ColourDepth::None},              // vt100
        {8, 64, "truecolor", "", ColourDepth::Eight},            // xterm, linux: as they are
        {16, 256, "", "", ColourDepth::Sixteen},                 // xterm-16color
        {256, 65536, "", "", ColourDepth::Palette256},           // xterm-256color, tmux-256color
        {256, 32767, "rxvt-xpm", "", ColourDepth::Palette256},
        {256, 65536, "truecolor", "", ColourDepth::TrueColour},
        {256, 65536, "24bit", "", ColourDepth::TrueColour},
        {16777216, 65536, "", "", ColourDepth::TrueColour},      // xterm-direct
        {256, 65536, "truecolor", "terminal", ColourDepth::Sixteen},
        {16777216, 65536, "", "terminal", ColourDepth::Sixteen},
        {8, 64, "", "terminal", ColourDepth::Eight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.colours) + " " + c.colorterm + " " + c.palette);
        EXPECT_EQ(colourDepthFor(c.colours, c.pairs, c.colorterm, c.palette), c.depth);
    }
}

}  // namespace
}  // namespace quorva
