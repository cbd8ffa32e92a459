// The pop-up menu, the field input and the list picker as steps: each row is
// a start state, the keys (or mouse reports) fed to the step one by one, and
// the state and the events that come out.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_codes.h"
#include "window/field_step.h"
#include "window/menu_step.h"
#include "window/pick_step.h"

namespace quorva {
namespace {

// A key event carries only its code; the other fields keep their defaults.
InputEvent key(int code) { return InputEvent{code}; }
// Mouse reports use key code 0 and give the row before the column, counted from 0 as menuItemAt
// counts them.
InputEvent mouse(MouseAction action, int row, int column) { return InputEvent{0, action, row, column}; }

// Turns key codes into events in order, for rows that use no mouse.
std::vector<InputEvent> keysOf(std::initializer_list<int> codes) {
    std::vector<InputEvent> events;
    for (int code : codes) events.push_back(key(code));
    return events;
}

// ---- The pop-up menu ----

constexpr std::array<std::string_view, 9> kMainItems = {
    "   File Menu", "  Print Menu", " Append Record", " Delete Record", " Insert Record",
    "  Record Sort ", "  Search Menu", " Capture Menu", "   Quit Menu",
};

// The main menu: corner at column 2, row 1 (0-based), items on screen rows 3-11.
Menu mainMenu() {
    // Title, items, the corner's column 2 and row 1, then the exit keys; F5 and F12 are not among
    // them, so the rows below expect the menu to ignore them.
    return Menu{"Main Menu", kMainItems, 2, 1,
                KeySet{keys::F1, keys::F2, keys::F3, keys::F4, keys::F6, keys::F7, keys::F9, keys::F10},
                WindowStyle{Border::Single, 23}};
}

// One row: the item highlighted at the start, counted from 1, the events fed in order, and the
// state and result expected after the last; an empty result means the menu is still waiting.
struct MenuRow {
    const char* what;
    int start;
    std::vector<InputEvent> events;
    // Compared as the item and whether its highlight shows; dragging off the items keeps the item
    // but clears the flag, as in {3, false}.
    MenuState end;
    std::optional<MenuResult> result;
};

// The letter rows look for the next item whose first non-blank letter matches, wrapping round:
// from item 4, A passes items 5-9, wraps, and stops on 3, " Append Record"; the following a finds
// no other A item and stays on 3.
TEST(MenuStep, KeysAndMouseMoveTheHighlightAndChoose) {
    const MenuRow rows[] = {
        {"Down moves to the next item", 1, keysOf({keys::Down}), {2, true}, {}},
        {"Down on the last item wraps to the first", 9, keysOf({keys::Down}), {1, true}, {}},
        {"Up on the first item wraps to the last", 1, keysOf({keys::Up}), {9, true}, {}},
        {"Home and End", 5, keysOf({keys::End, keys::Up, keys::Home}), {1, true}, {}},
        {"s finds the Search Menu without choosing it", 1, keysOf({'s'}), {7, true}, {}},
        {"s again finds no other item beginning with S", 7, keysOf({'s'}), {7, true}, {}},
        {"a letter is taken as upper case", 1, keysOf({'p'}), {2, true}, {}},
        {"the search wraps and skips the highlighted item", 4, keysOf({'A', 'a'}), {3, true}, {}},
        {"a letter no item begins with", 6, keysOf({'x', 'z'}), {6, true}, {}},
        {"Enter chooses the highlighted item", 1, keysOf({keys::Down, keys::Enter}), {2, true}, MenuResult{2, 0}},
        {"Esc leaves without a choice", 3, keysOf({keys::Esc}), {3, true}, MenuResult{0, keys::Esc}},
        {"an exit key leaves with its key", 3, keysOf({keys::F10}), {3, true}, MenuResult{0, keys::F10}},
        {"keys outside the exit keys are ignored", 3, keysOf({keys::F5, keys::Left, keys::Right, keys::PgDn, keys::F12}),
         {3, true}, {}},
        {"pressing on an item highlights it", 1, {mouse(MouseAction::Press, 4, 6)}, {3, true}, {}},
        {"dragging off the items takes the highlight away", 1,
         {mouse(MouseAction::Press, 4, 6), mouse(MouseAction::Drag, 20, 40)}, {3, false}, {}},
        {"releasing off the items chooses nothing", 1,
         {mouse(MouseAction::Press, 4, 6), mouse(MouseAction::Drag, 20, 40), mouse(MouseAction::Release, 20, 40)},
         {3, false}, {}},
        {"releasing on an item chooses it", 1, {mouse(MouseAction::Press, 5, 6), mouse(MouseAction::Release, 5, 6)},
         {4, true}, MenuResult{4, 0}},
        {"the frame's border is no item", 1, {mouse(MouseAction::Release, 4, 2)}, {1, true}, {}},
        {"a key after the highlight was taken away lights the next item", 1,
         {mouse(MouseAction::Drag, 20, 40), key(keys::Down)}, {2, true}, {}},
        {"Enter after the highlight was taken away chooses its item", 5,
         {mouse(MouseAction::Drag, 20, 40), key(keys::Enter)}, {5, false}, MenuResult{5, 0}},
    };
    const Menu menu = mainMenu();
    for (const MenuRow& row : rows) {
        SCOPED_TRACE(row.what);
        // Every row starts with its item highlighted and no result.
        MenuStep step{MenuState{row.start, true}, std::nullopt};
        std::size_t used = 0;
        for (const InputEvent& event : row.events) {
            // A result ends the menu, so events left after it mean the row itself is wrong; the
            // ASSERT stops the whole test there.
            ASSERT_FALSE(step.result) << "the menu ended before every event was used";
            // Each call gets the menu, the state the previous call returned and one event; the
            // step that comes back holds the new state and, once the menu ends, its result.
            step = stepMenu(menu, step.state, event);
            ++used;
        }
        EXPECT_EQ(used, row.events.size());
        EXPECT_EQ(step.state, row.end);
        EXPECT_EQ(step.result, row.result);
    }
}

// menuFrame counts from 1: corner (2, 1) becomes left 3, top 2; 14 characters plus two border
// columns and two more make 18 columns, 3-20, and nine items plus two borders make 11 rows, 2-12.
TEST(MenuStep, FrameFitsTheLongestItem) {
    // Corner (2, 1) 0-based; the longest item has 14 characters: 18 columns, 11 rows.
    EXPECT_EQ(menuFrame(mainMenu()), (Rect{3, 2, 20, 12}));
    // menuItemAt takes row then column counted from 0, one less than menuFrame's numbers: row 2 is
    // the first item line, column 3 the first place inside the left border.
    EXPECT_EQ(menuItemAt(mainMenu(), 2, 3), 1);    // first item, first interior column
    EXPECT_EQ(menuItemAt(mainMenu(), 10, 18), 9);  // last item, last interior column
    // 0 means no item: the frame's border rows and columns are not items.
    EXPECT_EQ(menuItemAt(mainMenu(), 11, 5), 0);   // the bottom border
    EXPECT_EQ(menuItemAt(mainMenu(), 5, 19), 0);   // the right border
}

// ---- The field input ----

using enum FieldOption;
using fieldOptions::CountAnswer;
using fieldOptions::TextAnswer;
using fieldOptions::YesNoAnswer;

// One row: options, the start text, whose length the working copy keeps, the keys, then the
// expected copy, cursor place counted from 1, beeps, result, and whether the answer would be
// stored.
struct FieldRow {
    const char* what;
    FieldOptions options;
    std::string start;
    std::vector<int> keys;
    std::string text;  // the working copy at the end
    // One past the last character is a valid place: a full eight-character field ends at 9.
    int position;
    int beeps = 0;
    std::optional<FieldResult> result = {};
    bool stores = false;
};

TEST(FieldStep, KeysEditTheWorkingCopy) {
    // Tab works only when place plus 5 is at most the width: from 3 of 8 it blanks 3-7 and lands
    // on 8, from 4 it would land on 9 and does nothing. Left from place 1 wraps to 9, a second
    // Left reaches 8, and Del there closes up with a trailing blank.
    const FieldRow rows[] = {
        {"overtype from the start", TextAnswer, "ABCD", {'x', 'y'}, "xyCD", 3},
        {"a blank start", CountAnswer, "ABCDEFGH", {'q'}, "q       ", 2},
        {"Ins opens a gap, overtype fills it", TextAnswer, "ABCDEFGH", {keys::Right, keys::Ins, 'x'}, "AxBCDEFG", 3},
        {"no gap is opened in the last place", TextAnswer, "ABCDEFGH", {keys::Left, keys::Left, keys::Ins}, "ABCDEFGH",
         8},
        {"Del closes up", TextAnswer, "ABCDEFGH", {keys::Right, keys::Del}, "ACDEFGH ", 2},
        {"Left wraps to one past the end", TextAnswer, "ABCDEFGH", {keys::Left, keys::Left, keys::Del}, "ABCDEFG ", 8},
        {"Right wraps from one past the end", TextAnswer, "ABCDEFGH", {keys::Left, keys::Right, 'y'}, "yBCDEFGH", 2},
        {"Backspace removes the character before the cursor", TextAnswer, "ABCDEFGH",
         {keys::Right, keys::Right, keys::Backspace}, "ACDEFGH ", 2},
        {"Backspace in the first place does nothing", TextAnswer, "ABCD", {keys::Backspace}, "ABCD", 1},
        {"Ctrl+End toggles insert", TextAnswer, "ABCDEF  ", {keys::CtrlEnd, 'x'}, "xABCDEF ", 2},
        {"insert into a full field is refused with a beep", TextAnswer, "ABCDEFGH", {keys::CtrlEnd, 'x'}, "ABCDEFGH", 1,
         1},
        {"insert in the last place is refused silently", TextAnswer, "ABCD ",
         {keys::Left, keys::Left, keys::CtrlEnd, 'x'}, "ABCD ", 5},
        {"Ctrl+Home blanks the field", TextAnswer, "ABCDEFGH", {keys::CtrlHome, 'z'}, "z       ", 2},
        {"Tab blanks five places", TextAnswer, "ABCDEFGH", {keys::Tab, 'x'}, "     xGH", 7},
        {"Tab with the last room for five", TextAnswer, "ABCDEFGH", {keys::Right, keys::Right, keys::Tab, 'x'},
         "AB     x", 9},
        {"Tab without room does nothing", TextAnswer, "ABCDEFGH", {keys::Right, keys::Right, keys::Right, keys::Tab, 'x'},
         "ABCxEFGH", 5},
        {"End is off without its option", TextAnswer, "ABCDEFGH", {keys::End, keys::Backspace}, "ABCDEFGH", 1},
        {"End goes one past the end", YesNoAnswer | EndKey, "abcd", {keys::End, keys::Backspace}, "abc ", 4},
        {"Home is off without its option", TextAnswer, "ABCD", {keys::Right, keys::Home, 'x'}, "AxCD", 3},
        {"Home goes to the first place", TextAnswer | HomeKey, "ABCD", {keys::Right, keys::Home, 'x'}, "xBCD", 2},
        {"a full field beeps", TextAnswer, "AB", {'x', 'y', 'z'}, "xy", 3, 1},
        {"a full field beeps only with its option", YesNoAnswer, "Y", {'n', 'x'}, "n", 2},
        {"letters go to lower case", YesNoAnswer, "Y", {'N'}, "n", 2},
        {"letters go to upper case", Upper | KeepContents, "ab", {'c', 'd'}, "CD", 3},
        {"Restrict refuses letters and space", Restrict | KeepContents | RefuseLetters, "12345678", {'a', '7', '-', ' '},
         "7-345678", 3},
        {"the refusals mean nothing without Restrict", CountAnswer, "    ", {'a', '-', '7'}, "a-7 ", 4},
        {"control and high characters are refused", TextAnswer, "ABCD", {1, 128, 200}, "ABCD", 1},
        {"Enter gives the answer", TextAnswer, "AB", {'x', keys::Enter}, "xB", 2, 0, FieldResult{FieldEnd::Enter, 0},
         true},
        {"Esc gives it too", TextAnswer, "AB", {'x', keys::Esc}, "xB", 2, 0, FieldResult{FieldEnd::ExitKey, keys::Esc},
         true},
        {"Esc with ExitDiscards gives nothing", TextAnswer | ExitDiscards, "AB", {'x', keys::Esc}, "xB", 2, 0,
         FieldResult{FieldEnd::ExitKey, keys::Esc}, false},
        {"keys that are no exit keys here are ignored", TextAnswer, "AB", {keys::F3, keys::Up, keys::PgDn}, "AB", 1},
        {"a field that fills up ends as with Enter", EndWhenFull, "  ", {'a', 'b'}, "ab", 3, 0,
         FieldResult{FieldEnd::Enter, 0}, true},
    };
    for (const FieldRow& row : rows) {
        SCOPED_TRACE(row.what);
        // Every row has Esc as its only exit key, so F3, Up and PgDn do nothing in the
        // ignored-keys row.
        const FieldRules rules{row.options, KeySet{keys::Esc}};
        // startField builds the working copy under the rules: CountAnswer blanks it, as the
        // blank-start row shows, while TextAnswer keeps it.
        FieldStep step{startField(rules, row.start)};
        int beeps = 0;
        for (int k : row.keys) {
            // Enter, Esc, or filling up under EndWhenFull ends the input; keys left after that
            // mean the row is wrong.
            ASSERT_FALSE(step.result) << "the input ended before every key was used";
            step = stepField(rules, step.state, k);
            // beep is reported per step; the YesNoAnswer row shows a key refused by a full
            // one-place field without a beep.
            beeps += step.beep;
        }
        EXPECT_EQ(step.state.text, row.text);
        EXPECT_EQ(step.state.position, row.position);
        EXPECT_EQ(beeps, row.beeps);
        EXPECT_EQ(step.result, row.result);
        // storesText stays false under ExitDiscards although Esc still gives a result, and false
        // for rows that have not ended.
        EXPECT_EQ(step.storesText, row.stores);
    }
}

TEST(FieldStep, ExitKeysAndAllowedCharacters) {
    // Up ends a field that names it; Esc then means nothing.
    const FieldRules upEnds{TextAnswer, KeySet{keys::Up}};
    EXPECT_EQ(stepField(upEnds, startField(upEnds, "ab"), keys::Up).result, (FieldResult{FieldEnd::ExitKey, keys::Up}));
    EXPECT_FALSE(stepField(upEnds, startField(upEnds, "ab"), keys::Esc).result);
    // With no exit keys only Enter ends the input.
    const FieldRules enterOnly{TextAnswer, KeySet{}};
    EXPECT_FALSE(stepField(enterOnly, startField(enterOnly, "ab"), keys::Esc).result);
    // The allowed characters replace every other rule.
    const FieldRules digits{TextAnswer | Restrict | RefuseDigits, KeySet{keys::Esc}, "0123456789"};
    FieldState field = startField(digits, "    ");
    // RefuseDigits is set, yet the allowed-characters string decides alone: of a, 4, space and 2
    // only the digits go in, giving "42  " in four places.
    for (int k : {'a', '4', ' ', '2'}) field = stepField(digits, field, k).state;
    EXPECT_EQ(field.text, "42  ");
    // StartInsert starts in insert mode.
    EXPECT_TRUE(startField(FieldRules{StartInsert}, "ab").insert);
}

// ---- The list picker ----

// Window 1 of the file picker: columns 4-19, rows 5-22, 16 interior lines; 40 files.
PickLayout fileList(int count = 40) { return PickLayout{Rect{5, 6, 18, 21}, 19, count}; }

// start is the highlighted entry counted from 0; index and top are the highlighted and first
// visible entry after the last event.
struct PickRow {
    const char* what;
    int start;
    std::vector<InputEvent> events;
    int index;
    int top;
    std::optional<PickResult> result = {};
};

// With 16 visible lines an entry sits on the last line when top is index minus 15: 39 gives top
// 24, one PgDn from 0 gives 16 with top 1, a page up from 39 gives 23 with top 23.
TEST(PickStep, KeysAndMouseMoveTheHighlight) {
    const PickRow rows[] = {
        {"Up stops at the first entry", 0, keysOf({keys::Up, keys::Enter}), 0, 0, PickResult{PickEnd::Chosen, 0}},
        {"Down moves, Esc leaves", 0, keysOf({keys::Down, keys::Down, keys::Esc}), 2, 0, PickResult{PickEnd::Left, 2}},
        {"Down stops at the last entry and scrolls it into view", 0, keysOf({keys::End, keys::Down}), 39, 24},
        {"PgDn moves a page and stops at the end", 0, keysOf({keys::PgDn, keys::PgDn, keys::PgDn}), 39, 24},
        {"one PgDn", 0, keysOf({keys::PgDn}), 16, 1},
        {"PgUp and Home", 0, keysOf({keys::End, keys::PgUp, keys::Home}), 0, 0},
        {"other keys are ignored", 0, keysOf({'x', keys::F1, keys::Down}), 1, 0},
        {"the down arrow of the bar jumps to the last entry", 0,
         {mouse(MouseAction::Press, 20, 18), mouse(MouseAction::Release, 20, 18)}, 39, 24},
        {"the up arrow to the first", 39,
         {mouse(MouseAction::Press, 5, 18), mouse(MouseAction::Release, 5, 18)}, 0, 0},
        {"the track above the thumb pages up", 39,
         {mouse(MouseAction::Press, 7, 18), mouse(MouseAction::Release, 7, 18)}, 23, 23},
        {"the track below the thumb pages down", 0,
         {mouse(MouseAction::Press, 15, 18), mouse(MouseAction::Release, 15, 18)}, 16, 1},
        {"a click on an entry chooses it", 39,
         {mouse(MouseAction::Press, 7, 18), mouse(MouseAction::Release, 7, 18), mouse(MouseAction::Press, 5, 6),
          mouse(MouseAction::Release, 5, 6)},
         23, 23, PickResult{PickEnd::Chosen, 23}},
        {"a release on another entry chooses nothing", 0,
         {mouse(MouseAction::Press, 5, 6), mouse(MouseAction::Release, 6, 6)}, 0, 0},
        {"the thumb dragged to the bottom of the track", 0,
         {mouse(MouseAction::Press, 6, 18), mouse(MouseAction::Drag, 19, 18)}, 39, 24},
        {"the thumb dragged half way", 0, {mouse(MouseAction::Press, 6, 18), mouse(MouseAction::Drag, 12, 18)}, 18, 3},
    };
    for (const PickRow& row : rows) {
        SCOPED_TRACE(row.what);
        // startPick places the highlight on the row's start entry and chooses a top that shows it.
        PickStep step{startPick(fileList(), row.start), std::nullopt};
        for (const InputEvent& event : row.events) {
            ASSERT_FALSE(step.result) << "the list ended before every event was used";
            step = stepPick(fileList(), step.state, event);
        }
        EXPECT_EQ(step.state.index, row.index);
        EXPECT_EQ(step.state.top, row.top);
        EXPECT_EQ(step.result, row.result);
    }
}

// Index 254, the 255th entry, is the last the list reaches: startPick brings 290 down to it and
// Down does not pass it, though 300 entries exist.
TEST(PickStep, LongListsStopAtEntry255) {
    const PickLayout list = fileList(300);
    PickState state = startPick(list, 290);
    EXPECT_EQ(state.index, 254);
    state = stepPick(list, state, key(keys::Down)).state;
    EXPECT_EQ(state.index, 254);
    // thumbRow answers in the layout's rows counted from 1: the track runs from 7 to 20, between
    // the arrows on 6 and 21, so the last reachable entry puts the thumb at 20.
    EXPECT_EQ(list.thumbRow(254), 20);  // the bottom of the track
    EXPECT_EQ(list.thumbRow(0), 7);     // its top
}

}  // namespace
}  // namespace quorva
