#include <gtest/gtest.h>

#include "platform/headless_console.h"
#include "platform/key_codes.h"
#include "screen_script.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"

namespace quorva {
namespace {

using testkit::screenColours;
using testkit::screenText;
using fieldOptions::CountAnswer;
using fieldOptions::TextAnswer;
using fieldOptions::YesNoAnswer;

// The window layer needs only its context over a console: no session, no files.
class WindowLayerTest : public ::testing::Test {
protected:
    WindowLayerTest() {
        initWindowLayer(ui, 5);
        // A recognisable background so restoring can be checked cell by cell.
        for (int r = 0; r < kScreenRows; ++r)
            for (int c = 0; c < kScreenColumns; ++c)
                console.screen.at(r, c) = Cell{static_cast<std::uint8_t>('a' + (r + c) % 26), 0x1E};
    }
    template <typename F>
    void untilScriptEnds(F&& f) {
        try {
            f();
        } catch (const ScriptEnd&) {
        }
    }
    void keys(std::initializer_list<int> codes) { console.pushKeys(codes); }
    void type(const std::string& text) { console.pushText(text); }
    std::string text(int r, int c, int length) const { return console.textAt(r, c, length); }
    std::uint8_t attr(int r, int c) const { return console.attrAt(r, c); }
    void fillMainMenu() {
        ui.menuItems = {"Main Menu",     "   File Menu",  "  Print Menu",   " Append Record", " Delete Record",
                       " Insert Record", "  Record Sort ", "  Search Menu", " Capture Menu",  "   Quit Menu"};
    }

    HeadlessConsole console;
    Ui ui{console};
};

TEST_F(WindowLayerTest, InitAcceptsOnlyMode5) {
    EXPECT_EQ(initWindowLayer(ui, 5), 0);
    EXPECT_EQ(initWindowLayer(ui, 3), -1);
}

TEST_F(WindowLayerTest, BorderStylesDrawTheirCorners) {
    const struct {
        int style;
        std::uint8_t topLeft, top, side, bottomRight;
    } cases[] = {{1, 218, 196, 179, 217}, {2, 201, 205, 186, 188}, {3, 176, 176, 176, 176}, {6, 219, 219, 219, 219},
                 {7, 254, 205, 186, 254}, {8, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(openWindow(ui, 10, 5, 20, 9, c.style, 0x17, "", 1), 1) << c.style;
        EXPECT_EQ(console.screen.at(4, 9).ch, c.topLeft) << c.style;
        EXPECT_EQ(console.screen.at(4, 10).ch, c.top) << c.style;
        EXPECT_EQ(console.screen.at(5, 9).ch, c.side) << c.style;
        EXPECT_EQ(console.screen.at(8, 19).ch, c.bottomRight) << c.style;
        EXPECT_EQ(console.screen.at(6, 12), (Cell{' ', 0x17})) << c.style;
        closeWindow(ui, 1);
    }
}

TEST_F(WindowLayerTest, TitleIsDrawnCentredOnlyWhenItFits) {
    // Columns 10..30: interior width w = 19, so a title of w - 4 = 15 fits and 16 does not.
    ASSERT_EQ(openWindow(ui, 10, 5, 30, 8, 1, 0x17, "ABCDEFGHIJKLMNO", 1), 1);
    EXPECT_EQ(text(5, 10, 21), "\xDA\xB4 ABCDEFGHIJKLMNO \xC3\xBF");
    closeWindow(ui, 1);
    ASSERT_EQ(openWindow(ui, 10, 5, 30, 8, 1, 0x17, "ABCDEFGHIJKLMNOP", 1), 1);
    EXPECT_EQ(text(5, 10, 21), "\xDA" + std::string(19, '\xC4') + "\xBF");
    closeWindow(ui, 1);
    ASSERT_EQ(openWindow(ui, 10, 17, 59, 19, 1, 0x17, "Records 1-5, Memos 6-9", 1), 1);
    EXPECT_EQ(text(17, 10, 50),
              "\xDA" + std::string(11, '\xC4') + "\xB4 Records 1-5, Memos 6-9 \xC3" + std::string(11, '\xC4') + "\xBF");
}

TEST_F(WindowLayerTest, FailedOpensLeaveTheScreenAlone) {
    const auto before = console.screen.cells;
    ASSERT_EQ(openWindow(ui, 1, 1, 10, 5, 1, 0x17, "", 4), 4);
    const auto withWindow = console.screen.cells;
    const struct {
        int left, top, right, bottom, border, window;
    } bad[] = {{0, 1, 10, 5, 1, 1},  {1, 1, 81, 5, 1, 1}, {1, 0, 10, 5, 1, 1},  {1, 1, 10, 44, 1, 1},
               {10, 1, 5, 5, 1, 1},  {1, 5, 10, 1, 1, 1}, {1, 1, 10, 5, 9, 1},  {1, 1, 10, 5, 1, 0},
               {1, 1, 10, 5, 1, 33}, {1, 1, 10, 5, 1, 4}};
    for (const auto& b : bad) {
        EXPECT_EQ(openWindow(ui, b.left, b.top, b.right, b.bottom, b.border, 0x70, "T", b.window), -1);
        EXPECT_EQ(console.screen.cells, withWindow);
    }
    closeWindow(ui, 4);
    EXPECT_EQ(console.screen.cells, before);
}

TEST_F(WindowLayerTest, NestedWindowsRestoreExactlyAndUnknownClosesDoNothing) {
    const auto before = console.screen.cells;
    openWindow(ui, 5, 5, 40, 15, 2, 0x1F, "One", 1);
    const auto afterFirst = console.screen.cells;
    openWindow(ui, 20, 10, 60, 20, 1, 0x70, "Two", 7);
    closeWindow(ui, 3);  // never opened
    closeWindow(ui, 7);
    EXPECT_EQ(console.screen.cells, afterFirst);
    closeWindow(ui, 1);
    EXPECT_EQ(console.screen.cells, before);
}

TEST_F(WindowLayerTest, PrintInWindowBreaksTabsWrapsAndScrolls) {
    openWindow(ui, 1, 1, 12, 5, 1, 0x17, "", 2);  // interior 10 x 3 at rows 2-4, columns 2-11
    printInWindow(ui, 2, "ab~c\td");
    EXPECT_EQ(text(2, 2, 10), "ab        ");
    EXPECT_EQ(text(3, 2, 10), "c       d ");
    printInWindow(ui, 2, "\x0B" "Z");  // vertical tab: back to the top-left
    EXPECT_EQ(text(2, 2, 3), "Zb ");
    printInWindow(ui, 2, "\x0C" "0123456789XY");  // form feed clears; 10 wide wraps to the next line
    EXPECT_EQ(text(2, 2, 10), "0123456789");
    EXPECT_EQ(text(3, 2, 10), "XY        ");
    printInWindow(ui, 2, "\r1\n2\n3");  // line breaks on the last line scroll the interior up
    EXPECT_EQ(text(2, 2, 10), "1         ");
    EXPECT_EQ(text(3, 2, 10), "2         ");
    EXPECT_EQ(text(4, 2, 10), "3         ");
    EXPECT_EQ(text(1, 1, 1), "\xDA");  // the border never scrolls
    EXPECT_EQ(printInWindow(ui, 9, "x"), -1);
}

TEST_F(WindowLayerTest, ClearAreaAndColourChangeOnlyAffectLaterOutput) {
    openWindow(ui, 1, 1, 12, 5, 1, 0x17, "", 2);
    printInWindow(ui, 2, "abcdefghijklmnopqrst");
    setWindowColour(ui, 2, 0x70);
    clearWindowArea(ui, 2, 2, 0, 4, 1);
    EXPECT_EQ(text(2, 2, 10), "ab   fghij");
    EXPECT_EQ(text(3, 2, 10), "kl   pqrst");
    EXPECT_EQ(attr(2, 4), 0x70);
    EXPECT_EQ(attr(2, 2), 0x17);
}

TEST_F(WindowLayerTest, MenuLetterSearchHighlightsWithoutChoosing) {
    fillMainMenu();
    // s finds "  Search Menu"; a second s finds no other S item; Up, Up then goes to item 5.
    keys({'s', 's', keys::Enter});
    MenuResult r = popupMenu(ui, 0x36F, 1, 23, 23, 2, 1, 9);
    EXPECT_EQ(r.choice, 7);
    EXPECT_EQ(r.keys, 0);
    keys({keys::Up, keys::Enter});
    EXPECT_EQ(popupMenu(ui, 0x36F, 1, 23, 23, 2, 1, 9).choice, 9);
    keys({keys::End, keys::Down, keys::Down, keys::Enter});
    EXPECT_EQ(popupMenu(ui, 0x36F, 1, 23, 23, 2, 1, 9).choice, 2);
    keys({'Q', keys::Home, 'p', keys::Enter});
    EXPECT_EQ(popupMenu(ui, 0x36F, 1, 23, 23, 2, 1, 9).choice, 2);
}

TEST_F(WindowLayerTest, MenuExitKeysAndEsc) {
    fillMainMenu();
    keys({keys::F5, keys::F1});  // F5 is not in the mask: ignored
    EXPECT_EQ(popupMenu(ui, 0x36F, 1, 23, 23, 2, 1, 9).choice, 0);
    keys({keys::F10});
    MenuResult r = popupMenu(ui, 0x36F, 1, 23, 23, 2, 1, 9);
    EXPECT_EQ(r.choice, 0);
    EXPECT_EQ(r.keys, 0x4400);
    keys({keys::Esc});
    r = popupMenu(ui, 0, 1, 23, 23, 2, 1, 9);
    EXPECT_EQ(r.choice, 0);
    EXPECT_EQ(r.keys, 0x011B);
    keys({keys::Left, keys::Right, keys::Enter});  // arrows only end the menu when masked
    EXPECT_EQ(popupMenu(ui, 0, 1, 23, 23, 2, 1, 9).choice, 1);
    keys({keys::Right});
    EXPECT_EQ(popupMenu(ui, menuKeys::Right, 1, 23, 23, 2, 1, 9).keys, 0x4D00);
    EXPECT_EQ(popupMenu(ui, 0, 1, 23, 23, 2, 1, 17).choice, -1);
}

TEST_F(WindowLayerTest, MenuDrawsItsBoxHighlightsAndRestoresTheScreen) {
    fillMainMenu();
    keys({keys::Down});
    untilScriptEnds([&] { popupMenu(ui, 0x36F, 1, 23, 23, 2, 1, 9); });
    // Corner at column 2, row 1 (0-based); longest item 14, so 18 columns wide.
    // One column either side shows the background is untouched.
    EXPECT_EQ(screenText(console.screen, 2, 12, 2, 21), R"(
c┌──┤ Main Menu ├─┐v
d│   File Menu    │w
e│  Print Menu    │x
f│ Append Record  │y
g│ Delete Record  │z
h│ Insert Record  │a
i│  Record Sort   │b
j│  Search Menu   │c
k│ Capture Menu   │d
l│   Quit Menu    │e
m└────────────────┘f
)");
    EXPECT_EQ(screenColours(console.screen, 2, 4, 2, 21, {{0x1E, '.'}, {23, 'm'}, {0x70, 'H'}}), R"(
.mmmmmmmmmmmmmmmmmm.
.mmmmmmmmmmmmmmmmmm.
.mHHHHHHHHHHHHHHHHm.
)");
    // The interrupted menu is still drawn; a second one over it restores it exactly.
    const auto before = console.screen.cells;
    keys({keys::Esc});
    popupMenu(ui, 0x36F, 1, 23, 23, 2, 4, 9);
    EXPECT_TRUE(console.screen.cells == before);
}

TEST_F(WindowLayerTest, MenuMouseChoosesOnRelease) {
    fillMainMenu();
    console.mouse = true;
    console.pushMouse(MouseAction::Press, 4, 6);    // item 3 (" Append Record") on screen row 5
    console.pushMouse(MouseAction::Drag, 20, 40);   // off the items: highlight removed
    console.pushMouse(MouseAction::Release, 20, 40);
    console.pushMouse(MouseAction::Press, 5, 6);
    console.pushMouse(MouseAction::Release, 5, 6);  // item 4
    MenuResult r = popupMenu(ui, 0x36F, 1, 23, 23, 2, 1, 9);
    EXPECT_EQ(r.choice, 4);
    EXPECT_TRUE(console.pointerShown);
}

class FieldInputTest : public WindowLayerTest {
protected:
    FieldInputTest() {
        openWindow(ui, 10, 17, 63, 19, 1, 23, "", 1);
        printInWindow(ui, 1, "Prompt: ");
    }
    FieldResult edit(std::string& field, int options, int exitKeys = fieldKeys::Esc) {
        return fieldInput(ui, 1, field, 1, options, exitKeys);
    }
};

TEST_F(FieldInputTest, OneCharacterAnswerIsStoredInLowerCase) {
    const struct {
        int key;
        int options;
        std::string expected;
        int beeps;
    } cases[] = {
        {'n', YesNoAnswer, "n", 0},
        {'N', YesNoAnswer, "n", 0},
        {'N', TextAnswer, "N", 1},
    };
    for (const auto& c : cases) {
        std::string field = "Y";
        console.tones.clear();
        keys({c.key, 'x', keys::Enter});
        FieldResult r = edit(field, c.options);
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(field, c.expected);
        EXPECT_EQ(static_cast<int>(console.tones.size()), c.beeps);
    }
}

TEST_F(FieldInputTest, EscStoresTheTypedTextButReportsZero) {
    std::string field(20, ' ');
    type("smith");
    keys({keys::Esc});
    FieldResult r = edit(field, TextAnswer);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.key, 27);
    EXPECT_EQ(field, "smith" + std::string(15, ' '));
    // The field follows the prompt on the window's line.
    EXPECT_EQ(text(18, 19, 5), "smith");
}

TEST_F(FieldInputTest, EditingKeys) {
    const struct {
        std::string start;
        int options;
        std::vector<int> script;
        std::string expected;
    } cases[] = {
        {"ABCDEFGH", TextAnswer, {keys::Right, keys::Ins, 'x'}, "AxBCDEFG"},           // Ins opens a gap, overtype fills it
        {"ABCDEFGH", TextAnswer, {keys::Right, keys::Del}, "ACDEFGH "},
        {"ABCDEFGH", TextAnswer, {keys::Left, keys::Left, keys::Del}, "ABCDEFG "},    // Left wraps to width+1, then to the last
        {"ABCDEFGH", TextAnswer, {keys::Right, keys::Right, keys::Backspace}, "ACDEFGH "},
        {"ABCDEF  ", TextAnswer, {keys::CtrlEnd, 'x'}, "xABCDEF "},                  // Ctrl+End toggles insert
        {"ABCDEFGH", TextAnswer, {keys::CtrlEnd, 'x'}, "ABCDEFGH"},                  // insert into a full field: refused
        {"ABCDEFGH", TextAnswer, {keys::CtrlHome, 'z'}, "z       "},
        {"ABCDEFGH", CountAnswer, {'q'}, "q       "},                                  // CountAnswer starts blank
        {"ABCDEFGH", TextAnswer, {keys::Tab, 'x'}, "     xGH"},
        {"ABCDEFGH", TextAnswer, {keys::Right, keys::Right, keys::Tab, 'x'}, "AB     x"},  // last room for 5 blanks
        {"ABCDEFGH", TextAnswer, {keys::Right, keys::Right, keys::Right, keys::Tab, 'x'}, "ABCxEFGH"},  // no room
        {"ABCDEFGH", TextAnswer, {keys::End, keys::Backspace}, "ABCDEFGH"},           // End is off without bit 10
        {"abcd", YesNoAnswer | fieldOptions::EndKey, {keys::End, keys::Backspace}, "abc "},
        {"ab", 0x21, {'c', 'd'}, "CD"},                                         // upper-case option
        {"12345678", 0x11 | 0x2, {'a', '7', '-', ' '}, "7-345678"},            // restricted: letters and space refused
        {"ABCD ", TextAnswer, {keys::Left, keys::Left, keys::CtrlEnd, 'x'}, "ABCD "},  // insert refused in the last place
        {"ABCDEFGH", TextAnswer, {keys::Left, keys::Left, keys::Ins}, "ABCDEFGH"},     // no gap in the last place
        {"ABCDEFGH", TextAnswer, {keys::Left, keys::Right, 'y'}, "yBCDEFGH"},  // Right wraps from past the end
    };
    for (const auto& c : cases) {
        std::string field = c.start;
        for (int k : c.script) console.pushKey(k);
        console.pushKey(keys::Enter);
        EXPECT_EQ(edit(field, c.options).result, 1);
        EXPECT_EQ(field, c.expected) << c.start << " options " << c.options;
    }
}

TEST_F(FieldInputTest, TabAtTheLastColumnsOfAField) {
    // Tab blanks five places and moves past them only while all five lie in
    // the field: from place 6 of 10 it does nothing, from place 5 it reaches the last.
    std::string field = "ABCDEFGHIJ";
    testkit::pressKeys(console, {"Right", "Right", "Right", "Right", "Right", "Tab", "Left", "Tab", "z", "Tab", "Enter"});
    EXPECT_EQ(edit(field, TextAnswer).result, 1);
    EXPECT_EQ(field, "ABCD     z");
    EXPECT_EQ(screenText(console.screen, 17, 19, 9, 30), R"(
y┌────────────────────
z│Prompt: ABCD     z
a└────────────────────
)");
    EXPECT_EQ(screenColours(console.screen, 18, 18, 9, 30, {{0x1E, '.'}, {0x17, 'w'}}), R"(
.wwwwwwwwwwwwwwwwwwwww
)");
    // The cursor waits one place past the field: the Tab there did nothing.
    EXPECT_EQ(console.screen.cursorRow, 17);
    EXPECT_EQ(console.screen.cursorColumn, 28);
}

TEST_F(FieldInputTest, ExitKeysAndFailures) {
    std::string field = "ab";
    keys({keys::F3, keys::Up});
    FieldResult r = edit(field, TextAnswer, fieldKeys::Up);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.key, keys::Up);
    keys({'z', keys::Esc, keys::Enter});  // Esc is not an exit key here
    EXPECT_EQ(edit(field, TextAnswer, 0).result, 1);
    EXPECT_EQ(field, "zb");
    keys({'q', keys::Esc});
    EXPECT_EQ(edit(field, TextAnswer | fieldOptions::ExitDiscards).result, 0);
    EXPECT_EQ(field, "zb");
    std::string empty;
    EXPECT_EQ(edit(empty, TextAnswer).result, -1);
    EXPECT_EQ(fieldInput(ui, 5, field, 1, TextAnswer, fieldKeys::Esc).result, -1);
    EXPECT_EQ(fieldInput(ui, 1, field, 0, TextAnswer, fieldKeys::Esc).result, -1);
}

TEST_F(FieldInputTest, LongFieldNeverWritesBelowItsWindow) {
    // 8 + 140 characters in a one-line window: the rest runs over the bottom border only.
    const auto below = console.screen.cells[19];
    std::string field(140, 'x');
    keys({keys::Enter});
    EXPECT_EQ(edit(field, TextAnswer).result, 1);
    EXPECT_EQ(text(18, 19, 44), std::string(44, 'x'));
    EXPECT_EQ(text(19, 11, 52), std::string(52, 'x'));
    EXPECT_TRUE(console.screen.cells[19] == below);
    closeWindow(ui, 1);
    EXPECT_EQ(text(19, 10, 1), "b");  // the background is back
}

TEST_F(FieldInputTest, EndWhenFullFinishesLikeEnter) {
    std::string field = "  ";
    keys({'a', 'b'});
    FieldResult r = edit(field, 0x2000);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(field, "ab");
}

class PickListTest : public WindowLayerTest {
protected:
    PickListTest() {
        for (int i = 0; i < 40; ++i) items.push_back("FILE" + std::to_string(i) + ".QVR");
        openWindow(ui, 4, 5, 19, 22, 1, 23, "LOAD", 1);  // 16 interior lines
    }
    std::vector<std::string> items;
};

TEST_F(PickListTest, KeysMoveClampAndPage) {
    const struct {
        std::vector<int> script;
        int result, index;
    } cases[] = {
        {{keys::Up, keys::Enter}, 1, 0},
        {{keys::Down, keys::Down, keys::Esc}, 0, 2},
        {{keys::End, keys::Down, keys::Enter}, 1, 39},
        {{keys::PgDn, keys::PgDn, keys::PgDn, keys::Enter}, 1, 39},
        {{keys::PgDn, keys::Enter}, 1, 16},
        {{keys::End, keys::PgUp, keys::Home, keys::Enter}, 1, 0},
        {{'x', keys::F1, keys::Down, keys::Enter}, 1, 1},
    };
    for (const auto& c : cases) {
        for (int k : c.script) console.pushKey(k);
        PickResult r = pickFromList(ui, 1, 23, items);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.index, c.index);
    }
    EXPECT_EQ(pickFromList(ui, 3, 23, items).result, -1);
}

TEST_F(PickListTest, ShowsEntriesScrollBarAndHighlight) {
    keys({keys::End});
    untilScriptEnds([&] { pickFromList(ui, 1, 23, items); });
    // Scrolled so that the last entry sits on the last interior line.
    EXPECT_EQ(text(6, 5, 14), "FILE24.QVR    ");
    EXPECT_EQ(text(21, 5, 14), "FILE39.QVR    ");
    EXPECT_EQ(attr(21, 5), 0x71);
    EXPECT_EQ(attr(20, 5), 23);
    // The bar on the right border: arrows swapped, track shaded, thumb at the bottom.
    EXPECT_EQ(text(6, 19, 1), "\x18");
    EXPECT_EQ(attr(6, 19), 0x71);
    EXPECT_EQ(text(21, 19, 1), "\x19");
    EXPECT_EQ(text(7, 19, 1), "\xB1");
    EXPECT_EQ(text(20, 19, 1), "\xDB");
}

TEST_F(PickListTest, LongListStopsAtEntry255WithTheThumbAtTheBottom) {
    items.clear();
    for (int i = 0; i < 300; ++i) items.push_back("F" + std::to_string(i) + ".QVR");
    keys({keys::End, keys::Down});
    untilScriptEnds([&] { pickFromList(ui, 1, 23, items); });
    EXPECT_EQ(text(21, 5, 14), "F254.QVR      ");
    EXPECT_EQ(text(20, 19, 1), "\xDB");
    EXPECT_EQ(text(17, 19, 1), "\xB1");
}

TEST_F(PickListTest, MouseOnEntriesAndBar) {
    console.mouse = true;
    console.pushMouse(MouseAction::Press, 20, 18);    // the down arrow: last entry
    console.pushMouse(MouseAction::Release, 20, 18);
    console.pushMouse(MouseAction::Press, 7, 18);     // the track above the thumb: a page up
    console.pushMouse(MouseAction::Release, 7, 18);
    console.pushMouse(MouseAction::Press, 5, 6);      // first visible line
    console.pushMouse(MouseAction::Release, 5, 6);
    PickResult r = pickFromList(ui, 1, 23, items);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.index, 23);  // a page up from 39 is 23, now the first visible entry
}

TEST(ScreenHelpers, RaisedBoxAndNumbers) {
    HeadlessConsole console;
    Ui ui(console);
    raisedBox(ui, 6, 66, 9, 13);
    EXPECT_EQ(console.textAt(6, 66, 15), "\xDA" + std::string(13, '\xC4') + "\xB7");
    EXPECT_EQ(console.attrAt(6, 66), 0x7F);
    EXPECT_EQ(console.attrAt(6, 80), 0x70);
    EXPECT_EQ(console.textAt(7, 66, 15), "\xB3" + std::string(13, ' ') + "\xBA");
    EXPECT_EQ(console.textAt(16, 66, 15), "\xD4" + std::string(13, '\xCD') + "\xBC");
    EXPECT_FALSE(console.screen.cursorVisible);
    EXPECT_EQ(signedNumber(1001), " 1001");
    EXPECT_EQ(signedNumber(-3), "-3");
    EXPECT_EQ(numberText(2), " 2 ");
}

}  // namespace
}  // namespace quorva
