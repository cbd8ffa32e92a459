#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

#include "platform/headless_console.h"
#include "platform/key_codes.h"
#include "screen_script.h"
#include "window/field_input.h"
#include "window/pick_list.h"
#include "window/popup_menu.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"

namespace quorva {
namespace {

using testkit::regionShows;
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
    // The main menu: corner at column 2, row 1 (0-based), F1-F4, F6, F7, F9 and F10 as exit keys.
    static Menu mainMenu() {
        static constexpr std::array<std::string_view, 9> kItems = {
            "   File Menu", "  Print Menu", " Append Record", " Delete Record", " Insert Record",
            "  Record Sort ", "  Search Menu", " Capture Menu", "   Quit Menu"};
        return Menu{"Main Menu", kItems, 2, 1,
                    KeySet{keys::F1, keys::F2, keys::F3, keys::F4, keys::F6, keys::F7, keys::F9, keys::F10},
                    WindowStyle{Border::Single, 23}};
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
        Border style;
        std::uint8_t topLeft, top, side, bottomRight;
    } cases[] = {{Border::Single, 218, 196, 179, 217},     {Border::Double, 201, 205, 186, 188},
                 {Border::LightShade, 176, 176, 176, 176}, {Border::Block, 219, 219, 219, 219},
                 {Border::Squares, 254, 205, 186, 254},    {Border::Blank, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        ASSERT_EQ(openWindow(ui, 1, {10, 5, 20, 9}, {c.style, 0x17}), 1);
        EXPECT_EQ(console.screen.at(4, 9).ch, c.topLeft);
        EXPECT_EQ(console.screen.at(4, 10).ch, c.top);
        EXPECT_EQ(console.screen.at(5, 9).ch, c.side);
        EXPECT_EQ(console.screen.at(8, 19).ch, c.bottomRight);
        EXPECT_EQ(console.screen.at(6, 12), (Cell{' ', 0x17}));
        closeWindow(ui, 1);
    }
}

TEST_F(WindowLayerTest, TitleIsDrawnCentredOnlyWhenItFits) {
    // Columns 10..30: interior width w = 19, so a title of w - 4 = 15 fits and 16 does not.
    ASSERT_EQ(openWindow(ui, 1, {10, 5, 30, 8}, {Border::Single, 0x17}, "ABCDEFGHIJKLMNO"), 1);
    EXPECT_EQ(text(5, 10, 21), "\xDA\xB4 ABCDEFGHIJKLMNO \xC3\xBF");
    closeWindow(ui, 1);
    ASSERT_EQ(openWindow(ui, 1, {10, 5, 30, 8}, {Border::Single, 0x17}, "ABCDEFGHIJKLMNOP"), 1);
    EXPECT_EQ(text(5, 10, 21), "\xDA" + std::string(19, '\xC4') + "\xBF");
    closeWindow(ui, 1);
    ASSERT_EQ(openWindow(ui, 1, {10, 17, 59, 19}, {Border::Single, 0x17}, "Records 1-5, Memos 6-9"), 1);
    EXPECT_EQ(text(17, 10, 50),
              "\xDA" + std::string(11, '\xC4') + "\xB4 Records 1-5, Memos 6-9 \xC3" + std::string(11, '\xC4') + "\xBF");
}

TEST_F(WindowLayerTest, FailedOpensLeaveTheScreenAlone) {
    const auto before = console.screen.cells;
    ASSERT_EQ(openWindow(ui, 4, {1, 1, 10, 5}, {Border::Single, 0x17}), 4);
    const auto withWindow = console.screen.cells;
    const struct {
        int left, top, right, bottom, border, window;
    } bad[] = {{0, 1, 10, 5, 1, 1},  {1, 1, 81, 5, 1, 1}, {1, 0, 10, 5, 1, 1},  {1, 1, 10, 44, 1, 1},
               {10, 1, 5, 5, 1, 1},  {1, 5, 10, 1, 1, 1}, {1, 1, 10, 5, 9, 1},  {1, 1, 10, 5, 1, 0},
               {1, 1, 10, 5, 1, 33}, {1, 1, 10, 5, 1, 4}};
    for (const auto& b : bad) {
        EXPECT_EQ(openWindow(ui, b.window, {b.left, b.top, b.right, b.bottom}, {static_cast<Border>(b.border), 0x70}, "T"), -1);
        EXPECT_EQ(console.screen.cells, withWindow);
    }
    closeWindow(ui, 4);
    EXPECT_EQ(console.screen.cells, before);
}

TEST_F(WindowLayerTest, NestedWindowsRestoreExactlyAndUnknownClosesDoNothing) {
    const auto before = console.screen.cells;
    openWindow(ui, 1, {5, 5, 40, 15}, {Border::Double, 0x1F}, "One");
    const auto afterFirst = console.screen.cells;
    openWindow(ui, 7, {20, 10, 60, 20}, {Border::Single, 0x70}, "Two");
    closeWindow(ui, 3);  // never opened
    closeWindow(ui, 7);
    EXPECT_EQ(console.screen.cells, afterFirst);
    closeWindow(ui, 1);
    EXPECT_EQ(console.screen.cells, before);
}

TEST_F(WindowLayerTest, PrintInWindowBreaksTabsWrapsAndScrolls) {
    openWindow(ui, 2, {1, 1, 12, 5}, {Border::Single, 0x17});  // interior 10 x 3 at rows 2-4, columns 2-11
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
    openWindow(ui, 2, {1, 1, 12, 5}, {Border::Single, 0x17});
    printInWindow(ui, 2, "abcdefghijklmnopqrst");
    setWindowColour(ui, 2, 0x70);
    clearWindowArea(ui, 2, {2, 0, 4, 1});
    EXPECT_EQ(text(2, 2, 10), "ab   fghij");
    EXPECT_EQ(text(3, 2, 10), "kl   pqrst");
    EXPECT_EQ(attr(2, 4), 0x70);
    EXPECT_EQ(attr(2, 2), 0x17);
}

// The menu loop: each key goes to the step, and the menu ends with the step's result.
TEST_F(WindowLayerTest, MenuReturnsWhatItsStepsDecide) {
    const struct {
        std::vector<int> keys;
        MenuResult result;
    } cases[] = {
        {{'s', 's', keys::Enter}, {7, 0}},
        {{keys::Up, keys::Enter}, {9, 0}},
        {{keys::F5, keys::F1}, {0, keys::F1}},  // F5 is no exit key of this menu
        {{keys::F10}, {0, keys::F10}},
        {{keys::Esc}, {0, keys::Esc}},
    };
    for (const auto& c : cases) {
        console.pushKeys(c.keys);
        EXPECT_EQ(popupMenu(ui, mainMenu()), c.result);
        EXPECT_TRUE(console.script.empty());
    }
    // The arrows end a menu only when they are among its exit keys.
    Menu menu = mainMenu();
    menu.exitKeys = {};
    keys({keys::Left, keys::Right, keys::Enter});
    EXPECT_EQ(popupMenu(ui, menu).choice, 1);
    menu.exitKeys = {keys::Right};
    keys({keys::Right});
    EXPECT_EQ(popupMenu(ui, menu), (MenuResult{0, keys::Right}));
    // More than 16 items cannot be shown.
    const std::vector<std::string_view> tooMany(17, "item");
    menu.items = tooMany;
    EXPECT_EQ(popupMenu(ui, menu).choice, -1);
}

TEST_F(WindowLayerTest, MenuDrawsItsBoxHighlightsAndRestoresTheScreen) {
    keys({keys::Down});
    untilScriptEnds([&] { popupMenu(ui, mainMenu()); });
    // Corner at column 2, row 1 (0-based); longest item 14, so 18 columns wide.
    // One column either side shows the background is untouched.
    EXPECT_TRUE(regionShows(console.screen, {2, 2, 21, 12}, R"(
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
)",
                            R"(
.mmmmmmmmmmmmmmmmmm.
.mmmmmmmmmmmmmmmmmm.
.mHHHHHHHHHHHHHHHHm.
.mmmmmmmmmmmmmmmmmm.
.mmmmmmmmmmmmmmmmmm.
.mmmmmmmmmmmmmmmmmm.
.mmmmmmmmmmmmmmmmmm.
.mmmmmmmmmmmmmmmmmm.
.mmmmmmmmmmmmmmmmmm.
.mmmmmmmmmmmmmmmmmm.
.mmmmmmmmmmmmmmmmmm.
)",
                            {{0x1E, '.'}, {23, 'm'}, {0x70, 'H'}}));
    EXPECT_FALSE(console.screen.cursorVisible);
    // The interrupted menu is still drawn; a second one over it restores it exactly.
    const auto before = console.screen.cells;
    keys({keys::Esc});
    Menu lower = mainMenu();
    lower.top = 4;
    popupMenu(ui, lower);
    EXPECT_TRUE(console.screen.cells == before);
}

TEST_F(WindowLayerTest, MenuMouseChoosesOnReleaseAndIgnoresReportsWithoutAMouse) {
    const auto clickOnItem4 = [&] {
        console.pushMouse(MouseAction::Press, 4, 6);    // item 3 (" Append Record") on screen row 5
        console.pushMouse(MouseAction::Drag, 20, 40);   // off the items: highlight removed
        console.pushMouse(MouseAction::Release, 20, 40);
        console.pushMouse(MouseAction::Press, 5, 6);
        console.pushMouse(MouseAction::Release, 5, 6);  // item 4
    };
    console.mouse = true;
    clickOnItem4();
    EXPECT_EQ(popupMenu(ui, mainMenu()), (MenuResult{4, 0}));
    EXPECT_TRUE(console.pointerShown);

    console.mouse = false;
    clickOnItem4();
    keys({keys::Enter});
    EXPECT_EQ(popupMenu(ui, mainMenu()), (MenuResult{1, 0}));
}

class FieldInputTest : public WindowLayerTest {
protected:
    FieldInputTest() {
        openWindow(ui, 1, {10, 17, 63, 19}, {Border::Single, 23});
        printInWindow(ui, 1, "Prompt: ");
    }
    FieldResult edit(std::string& field, FieldOptions options, KeySet exitKeys = {keys::Esc}) {
        return fieldInput(ui, 1, field, {options, exitKeys});
    }
};

// The input loop: the answer is stored as the step says, a full field beeps.
TEST_F(FieldInputTest, OneCharacterAnswerIsStoredInLowerCase) {
    const struct {
        int key;
        FieldOptions options;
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
        EXPECT_EQ(r.end, FieldEnd::Enter);
        EXPECT_EQ(field, c.expected);
        EXPECT_EQ(static_cast<int>(console.tones.size()), c.beeps);
        if (c.beeps > 0) {
            EXPECT_EQ(console.tones[0].purpose, TonePurpose::FieldFull);
        }
    }
}

TEST_F(FieldInputTest, EscStoresTheTypedTextButReportsTheExitKey) {
    std::string field(20, ' ');
    type("smith");
    keys({keys::Esc});
    EXPECT_EQ(edit(field, TextAnswer), (FieldResult{FieldEnd::ExitKey, keys::Esc}));
    EXPECT_EQ(field, "smith" + std::string(15, ' '));
    // The field follows the prompt on the window's line.
    EXPECT_EQ(text(18, 19, 5), "smith");
    // With ExitDiscards the answer is left as it was.
    keys({'q', keys::Esc});
    EXPECT_EQ(edit(field, TextAnswer | FieldOption::ExitDiscards).end, FieldEnd::ExitKey);
    EXPECT_EQ(field, "smith" + std::string(15, ' '));
}

TEST_F(FieldInputTest, TabAtTheLastColumnsOfAField) {
    // Tab blanks five places and moves past them only while all five lie in
    // the field: from place 6 of 10 it does nothing, from place 5 it reaches the last.
    std::string field = "ABCDEFGHIJ";
    testkit::pressKeys(console, {"Right", "Right", "Right", "Right", "Right", "Tab", "Left", "Tab", "z", "Tab", "Enter"});
    EXPECT_EQ(edit(field, TextAnswer).end, FieldEnd::Enter);
    EXPECT_EQ(field, "ABCD     z");
    EXPECT_TRUE(regionShows(console.screen, {9, 17, 30, 19}, R"(
y┌────────────────────
z│Prompt: ABCD     z
a└────────────────────
)",
                            R"(
.wwwwwwwwwwwwwwwwwwwww
.wwwwwwwwwwwwwwwwwwwww
.wwwwwwwwwwwwwwwwwwwww
)",
                            {{0x1E, '.'}, {0x17, 'w'}}));
    // The cursor waits one place past the field: the Tab there did nothing.
    EXPECT_EQ(console.screen.cursorRow, 17);
    EXPECT_EQ(console.screen.cursorColumn, 28);
    EXPECT_TRUE(console.screen.cursorVisible);
}

TEST_F(FieldInputTest, ExitKeysAndFailures) {
    std::string field = "ab";
    keys({keys::F3, keys::Up});
    EXPECT_EQ(edit(field, TextAnswer, {keys::Up}), (FieldResult{FieldEnd::ExitKey, keys::Up}));
    keys({'z', keys::Esc, keys::Enter});  // Esc is not an exit key here
    EXPECT_EQ(edit(field, TextAnswer, {}).end, FieldEnd::Enter);
    EXPECT_EQ(field, "zb");
    std::string empty;
    EXPECT_EQ(edit(empty, TextAnswer).end, FieldEnd::NotShown);
    EXPECT_EQ(fieldInput(ui, 5, field, {TextAnswer, {keys::Esc}}).end, FieldEnd::NotShown);
    EXPECT_EQ(field, "zb");
}

TEST_F(FieldInputTest, LongFieldNeverWritesBelowItsWindow) {
    // 8 + 140 characters in a one-line window: the rest runs over the bottom border only.
    const auto below = console.screen.cells[19];
    std::string field(140, 'x');
    keys({keys::Enter});
    EXPECT_EQ(edit(field, TextAnswer).end, FieldEnd::Enter);
    EXPECT_EQ(text(18, 19, 44), std::string(44, 'x'));
    EXPECT_EQ(text(19, 11, 52), std::string(52, 'x'));
    EXPECT_TRUE(console.screen.cells[19] == below);
    closeWindow(ui, 1);
    EXPECT_EQ(text(19, 10, 1), "b");  // the background is back
}

TEST_F(FieldInputTest, FieldThatEndsByFillingUpShowsItsLastCharacter) {
    std::string field = "  ";
    keys({'a', 'b'});
    EXPECT_EQ(edit(field, FieldOption::EndWhenFull).end, FieldEnd::Enter);
    EXPECT_EQ(field, "ab");
    EXPECT_EQ(text(18, 19, 2), "ab");
    // The cursor stays where it waited for the last key.
    EXPECT_EQ(console.screen.cursorColumn, 19);
}

class PickListTest : public WindowLayerTest {
protected:
    PickListTest() {
        for (int i = 0; i < 40; ++i) items.push_back("FILE" + std::to_string(i) + ".QVR");
        openWindow(ui, 1, {4, 5, 19, 22}, {Border::Single, 23}, "LOAD");  // 16 interior lines
    }
    std::vector<std::string> items;
};

// The list loop: keys go to the step, the list ends with the step's result.
TEST_F(PickListTest, ReturnsWhatItsStepsDecide) {
    keys({keys::Down, keys::Down, keys::Esc});
    EXPECT_EQ(pickFromList(ui, 1, 23, items), (PickResult{PickEnd::Left, 2}));
    keys({keys::Enter});
    EXPECT_EQ(pickFromList(ui, 1, 23, items, 7), (PickResult{PickEnd::Chosen, 7}));
    EXPECT_EQ(pickFromList(ui, 3, 23, items).end, PickEnd::NotShown);
    EXPECT_EQ(pickFromList(ui, 1, 23, {}).end, PickEnd::NotShown);
}

TEST_F(PickListTest, ShowsEntriesScrollBarAndHighlight) {
    keys({keys::End});
    untilScriptEnds([&] { pickFromList(ui, 1, 23, items); });
    // Scrolled so that the last entry sits on the last interior line; the bar on
    // the right border: arrows swapped, track shaded, thumb at the bottom.
    EXPECT_TRUE(regionShows(console.screen, {4, 5, 19, 22}, R"(
┌───┤ LOAD ├───┐
│FILE24.QVR    ↑
│FILE25.QVR    ▒
│FILE26.QVR    ▒
│FILE27.QVR    ▒
│FILE28.QVR    ▒
│FILE29.QVR    ▒
│FILE30.QVR    ▒
│FILE31.QVR    ▒
│FILE32.QVR    ▒
│FILE33.QVR    ▒
│FILE34.QVR    ▒
│FILE35.QVR    ▒
│FILE36.QVR    ▒
│FILE37.QVR    ▒
│FILE38.QVR    █
│FILE39.QVR    ↓
└──────────────┘
)",
                            R"(
mmmmmmmmmmmmmmmm
mmmmmmmmmmmmmmmS
mmmmmmmmmmmmmmmm
mmmmmmmmmmmmmmmm
mmmmmmmmmmmmmmmm
mmmmmmmmmmmmmmmm
mmmmmmmmmmmmmmmm
mmmmmmmmmmmmmmmm
mmmmmmmmmmmmmmmm
mmmmmmmmmmmmmmmm
mmmmmmmmmmmmmmmm
mmmmmmmmmmmmmmmm
mmmmmmmmmmmmmmmm
mmmmmmmmmmmmmmmm
mmmmmmmmmmmmmmmm
mmmmmmmmmmmmmmmm
mSSSSSSSSSSSSSSS
mmmmmmmmmmmmmmmm
)",
                            {{23, 'm'}, {0x71, 'S'}}));
    EXPECT_FALSE(console.screen.cursorVisible);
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
    const auto clicks = [&] {
        console.pushMouse(MouseAction::Press, 20, 18);    // the down arrow: last entry
        console.pushMouse(MouseAction::Release, 20, 18);
        console.pushMouse(MouseAction::Press, 7, 18);     // the track above the thumb: a page up
        console.pushMouse(MouseAction::Release, 7, 18);
        console.pushMouse(MouseAction::Press, 5, 6);      // first visible line
        console.pushMouse(MouseAction::Release, 5, 6);
    };
    console.mouse = true;
    clicks();
    EXPECT_EQ(pickFromList(ui, 1, 23, items), (PickResult{PickEnd::Chosen, 23}));  // a page up from 39 is 23
    EXPECT_TRUE(console.pointerShown);
    // Without a mouse its reports are ignored.
    console.mouse = false;
    clicks();
    keys({keys::Enter});
    EXPECT_EQ(pickFromList(ui, 1, 23, items), (PickResult{PickEnd::Chosen, 0}));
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
