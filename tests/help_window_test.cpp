#include "editor/help_window.h"

#include <string>
#include <vector>

#include "shell/startup.h"
#include "testkit.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "shell/main_loop.h"

namespace quorva {
namespace {

using testkit::SessionTest;

class HelpWindowTest : public SessionTest {
protected:
    HelpWindowTest() {
        initWindowLayer(s, 5);
        setColour(s, 0, 3);
        clearScreen(s);
        colourNormal(s);
        printAt(s, 8, 2, "covered by the help window, then shown again");
    }
};

TEST_F(HelpWindowTest, ListsTheKeys) {
    showHelpWindow(s);
    const std::vector<std::string> expected = {
        "\xDA\xC4\xC4\xC4\xB4" "F1 To Close" "\xC3\xC4\xC4\xC4\xBB",
        "\xB3PgUp/PgDn \x18\x19 Rcrd  \xBA",
        "\xB3" "CTRL+HOME>1st Rcrd \xBA",
        "\xB3" "CTRL+END>Last Rcrd \xBA",
        "\xB3" "ALT+DEL>Del line   \xBA",
        "\xB3" "ALT+INS>Ins line   \xBA",
        "\xB3" "ALT+L>Mark Line    \xBA",
        "\xB3" "ALT+C>Copy Line    \xBA",
        "\xB3" "ALT+B>Buffer Rcrd  \xBA",
        "\xB3" "ALT+D>Insert Date  \xBA",
        "\xB3" "ALT+O>Output Buffr \xBA",
        "\xB3" "ALT+M>Open Memo    \xBA",
        "\xB3" "ALT+V>View Memo    \xBA",
        "\xB3" "ALT+=>Line Value   \xBA",
        "\xB3" "ALT+A>Accum Value  \xBA",
        "\xB3" "Alt+N <F5> Note Win\xBA",
    };
    for (int r = 2; r <= 17; ++r) EXPECT_EQ(text(r, 2, 21), expected[static_cast<std::size_t>(r - 2)]) << "row " << r;
    EXPECT_EQ(text(18, 2, 21), std::string(21, ' '));  // nothing below the window

    // The frame overlay and the key letters in bright white, the rest black on light grey.
    EXPECT_EQ(attr(2, 2), 0x7F);
    EXPECT_EQ(attr(2, 21), 0x7F);
    EXPECT_EQ(attr(2, 22), 0x70);  // the window's own corner
    EXPECT_EQ(attr(10, 2), 0x7F);
    EXPECT_EQ(attr(10, 22), 0x70);
    const std::vector<std::pair<int, int>> bright = {{4, 8}, {4, 11}, {5, 10}, {6, 9}, {8, 7}, {8, 14},
                                                     {11, 16}, {15, 7}, {16, 9}, {17, 7}, {17, 14}};
    for (const auto& [r, c] : bright) EXPECT_EQ(attr(r, c), 0x7F) << r << "," << c;
    const std::vector<std::pair<int, int>> normal = {{3, 3}, {4, 7}, {4, 12}, {8, 8}, {8, 13}, {15, 8},
                                                     {17, 3}, {17, 8}, {17, 15}, {17, 22}};
    for (const auto& [r, c] : normal) EXPECT_EQ(attr(r, c), 0x70) << r << "," << c;
    EXPECT_TRUE(windowOpen(s, 2));
}

TEST_F(HelpWindowTest, ClosingRestoresTheScreen) {
    const Screen before = console.screen;
    showHelpWindow(s);
    closeWindow(s, 2);
    EXPECT_EQ(console.screen.cells, before.cells);
    EXPECT_FALSE(windowOpen(s, 2));
}

// Runs a session of its own on the same files until its keys are used up.
struct EditSession {
    HeadlessConsole console;
    SessionState s{console};
    explicit EditSession(std::initializer_list<int> keys) {
        s.fixedDate = CalendarDate{1993, 6, 6};
        console.pushKeys(keys);
        try {
            startUp(s, "");
            mainLoop(s);
        } catch (const ScriptEnd&) {
        }
    }
};

TEST_F(SessionTest, F1TwiceInEditModeLeavesTheScreenAsItWas) {
    testkit::writeDataFile("ADDRESS.QVR", {testkit::card({"Ann Archer"})});
    const EditSession opened({keys::Esc, keys::F1});
    EXPECT_EQ(opened.console.textAt(2, 2, 20), "\xDA\xC4\xC4\xC4\xB4" "F1 To Close" "\xC3\xC4\xC4\xC4");
    EXPECT_TRUE(opened.s.helpVisible);

    const EditSession closed({keys::Esc, keys::F1, keys::F1});
    EXPECT_FALSE(closed.s.helpVisible);
    EXPECT_EQ(closed.console.screen.cells, EditSession({keys::Esc}).console.screen.cells);
}

}  // namespace
}  // namespace quorva
