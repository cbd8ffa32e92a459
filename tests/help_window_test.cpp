/*
 * Checks the help window: drawn over existing text, it shows the key list in the expected
 * characters and colours and is registered as window 2. Closing it puts back every cell it
 * covered. The fixture fills the screen with one background colour and prints a line that the
 * window partly hides. A final test runs whole sessions in edit mode and checks that a second F1
 * leaves the screen exactly as it was without help.
 */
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

using testkit::regionShows;
using testkit::SessionTest;

class HelpWindowTest : public SessionTest {
protected:
    HelpWindowTest() {
        // Window bookkeeping has to exist before showHelpWindow can open window 2; the argument 5
        // is used as given.
        initWindowLayer(s, 5);
        setColour(s, 0, 3);
        clearScreen(s);
        colourNormal(s);
        // The lone 'i' to the right of the frame in ListsTheKeys is character 21 of this text, the
        // first one past the window's edge. It shows that covered text beside the window stays on
        // screen.
        printAt(s, 8, 2, "covered by the help window, then shown again");
    }
};

TEST_F(HelpWindowTest, ListsTheKeys) {
    showHelpWindow(s);
    // The frame overlay and the key letters in bright white, the rest black on
    // light grey; the text it covered shows again beside it, nothing below it.
    EXPECT_TRUE(regionShows(console.screen, {1, 1, 23, 18}, R"(

 ┌───┤F1 To Close├───╗
 │PgUp/PgDn ↑↓ Rcrd  ║
 │CTRL+HOME>1st Rcrd ║
 │CTRL+END>Last Rcrd ║
 │ALT+DEL>Del line   ║
 │ALT+INS>Ins line   ║
 │ALT+L>Mark Line    ║i
 │ALT+C>Copy Line    ║
 │ALT+B>Buffer Rcrd  ║
 │ALT+D>Insert Date  ║
 │ALT+O>Output Buffr ║
 │ALT+M>Open Memo    ║
 │ALT+V>View Memo    ║
 │ALT+=>Line Value   ║
 │ALT+A>Accum Value  ║
 │Alt+N <F5> Note Win║

)",
                            R"(
.......................
.BBBBBBBBBBBBBBBBBBBBn.
.Bnnnnnnnnnnnnnnnnnnnn.
.BnnnnnBBBBnnnnnnnnnnn.
.BnnnnnBBBnnnnnnnnnnnn.
.BnnnnBBBnnnnnnnnnnnnn.
.BnnnnBBBnnnnnnnnnnnnn.
.BnnnnBnnnnnnBnnnnnnnnn
.BnnnnBnBnnnnnnnnnnnnn.
.BnnnnBnBnnnnnnnnnnnnn.
.BnnnnBnnnnnnnnBnnnnnn.
.BnnnnBnBnnnnnnnnnnnnn.
.BnnnnBnnnnnnBnnnnnnnn.
.BnnnnBnBnnnnnnnnnnnnn.
.BnnnnBnnnnnnnnnnnnnnn.
.BnnnnBnBnnnnnnnnnnnnn.
.BnnnnBnnnnnnBnnnnnnnn.
.......................
)",
                            {{0x30, '.'}, {0x70, 'n'}, {0x7F, 'B'}}));
    // The help window takes slot 2 of the window layer, the slot that closeWindow and windowOpen
    // name in the next test.
    EXPECT_TRUE(windowOpen(s, 2));
}

TEST_F(HelpWindowTest, ClosingRestoresTheScreen) {
    // A full copy of the screen is taken before opening, so characters and attributes can be
    // compared cell by cell after closing.
    const Screen before = console.screen;
    showHelpWindow(s);
    closeWindow(s, 2);
    // Every cell must match, attributes included, so the window must save and restore all that it
    // covered.
    EXPECT_EQ(console.screen.cells, before.cells);
    EXPECT_FALSE(windowOpen(s, 2));
}

// Runs a session of its own on the same files until its keys are used up.
struct EditSession {
    // The console has to be declared before s, because s is built from it in declaration order.
    HeadlessConsole console;
    SessionState s{console};
    explicit EditSession(std::initializer_list<int> keys) {
        // A fixed date keeps the screens of separate sessions comparable.
        s.fixedDate = CalendarDate{1993, 6, 6};
        console.pushKeys(keys);
        // ScriptEnd is what ends the run once the queued keys run out. Catching it lets the
        // constructor return with the console and state as the last key left them.
        try {
            startUp(s, "");
            mainLoop(s);
        } catch (const ScriptEnd&) {
        }
    }
};

TEST_F(SessionTest, F1TwiceInEditModeLeavesTheScreenAsItWas) {
    testkit::writeDataFile("ADDRESS.QVR", {testkit::card({"Ann Archer"})});
    // Esc leaves the first screen for edit mode; F1 then opens help.
    const EditSession opened({keys::Esc, keys::F1});
    // The frame's top line is compared as the console's own bytes, where the region check above
    // uses the drawn Unicode form.
    EXPECT_EQ(opened.console.textAt(2, 2, 20), "\xDA\xC4\xC4\xC4\xB4" "F1 To Close" "\xC3\xC4\xC4\xC4");
    EXPECT_TRUE(opened.s.helpVisible);

    const EditSession closed({keys::Esc, keys::F1, keys::F1});
    EXPECT_FALSE(closed.s.helpVisible);
    // A session given only Esc is the reference. After F1 twice, nothing of the help window may
    // remain.
    EXPECT_EQ(closed.console.screen.cells, EditSession({keys::Esc}).console.screen.cells);
}

}  // namespace
}  // namespace quorva
