// The line editor as a step: each row is a field with its text, column and
// typing mode, the keys fed to the step one by one, and the text, column,
// typing mode, tones and ending that come out.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/line_step.h"
#include "platform/key_codes.h"
#include "store/record.h"

namespace quorva {
namespace {

// Columns 28 to 62 inclusive give the 35-column width that check pads its expected text to through
// field.width(). The note line's columns 3 to 77 give 75.
constexpr LineField kCardLine{8, 28, 62, LineMode::Field};      // 35 columns
// NoteLine mode turns on the exits tested in NoteLineExits and the word carry of a full row; a
// Field line gives neither.
constexpr LineField kNoteLine{5, 3, 77, LineMode::NoteLine};    // 75 columns

// Defaults to the card width. check passes the field's own width, so note-line rows compare at 75.
std::string pad(const std::string& text, std::size_t width = 35) { return fitWidth(text, width); }

// One scripted edit: the start text, column, insert flag and keys go in; the rest is what the edit
// must leave. insert is also the expected final mode, so a row whose keys include Ins cannot be
// checked through check.
struct LineRow {
    const char* what;
    std::string text;
    int column;
    bool insert;
    std::vector<int> keys;
    std::string endText;  // padded to the field's width when compared
    int endColumn;
    std::optional<LineEnd> end;  // nothing: the edit goes on
    // Tones summed over beginLine and every step. Only rows that start outside the field expect
    // one.
    int alerts = 0;
};

// Returned by run: the last step's text and state, its end if it ended, and the tones from the
// whole edit.
struct Outcome {
    std::string text;
    LineState state;
    std::optional<LineEnd> end;
    int alerts = 0;
};

// Begins an edit and feeds it the keys; the edit may end only on the last one.
Outcome run(const LineField& field, const std::string& text, int column, bool insert, const std::vector<int>& keys) {
    // beginLine can already sound a tone. A start column of 0 or 36 on a card line is pulled to 1
    // or 35 with one tone, so its alert counts before any key.
    LineStep step = beginLine(field, text, column, insert);
    int alerts = step.alert;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Every key but the last must leave the edit running, so a row that ends early fails here
        // rather than feeding keys to a finished edit.
        EXPECT_FALSE(step.end) << "the edit ended before key " << i;
        // Text and state come from the previous step and go back in, so this loop holds all edit
        // state between keys.
        step = stepLine(field, step.text, step.state, keys[i]);
        alerts += step.alert;
    }
    return Outcome{step.text, step.state, step.end, alerts};
}

void check(const LineField& field, const std::vector<LineRow>& rows) {
    for (const LineRow& row : rows) {
        SCOPED_TRACE(row.what);
        const Outcome out = run(field, row.text, row.column, row.insert, row.keys);
        // Expected text is padded because the edit hands back its text at full width, even when
        // only the cursor moved.
        EXPECT_EQ(out.text, pad(row.endText, static_cast<std::size_t>(field.width())));
        EXPECT_EQ(out.state.column, row.endColumn);
        // Compared with the starting flag, since rows never toggle insert mode.
        EXPECT_EQ(out.state.insertMode, row.insert);
        EXPECT_EQ(out.end, row.end);
        EXPECT_EQ(out.alerts, row.alerts);
    }
}

// The expected end: the key that ended the edit, the exit for its caller (None when the key simply
// ends it), and any text carried to the next line, empty by default.
LineEnd endedBy(int key, LineExit exit = LineExit::None, std::string carried = {}) {
    return LineEnd{key, exit, std::move(carried)};
}

TEST(LineStep, CardLineKeys) {
    // On a full field End stops on column 35, not one past the text; on a blank field it goes to
    // column 1.
    const std::string full35(35, 'x');
    // Tab moves to the next stop, 1 to 5 and 5 to 10, capped at 35; Shift+Tab moves back 5,
    // floored at 1. In insert mode Tab pushes five spaces in and keeps the column. The edges end
    // the edit with column 0 (Backspace in column 1, Enter), 36 (Right or typing in column 35) or
    // 4 (Tab in column 35).
    check(kCardLine, {
        {"the field comes back at full width when only the cursor moved", "ABC", 1, false,
         {keys::Right, keys::Right, keys::Left, keys::F12}, "ABC", 2, endedBy(keys::F12)},
        {"over-long text is cut, code-0 characters come back as spaces", std::string("A\0B", 3) + std::string(40, 'x'),
         1, false, {keys::F12}, "A B" + std::string(32, 'x'), 1, endedBy(keys::F12)},
        {"insert X", "ABC", 1, true, {'X'}, "XABC", 2, {}},
        {"overwrite X", "ABC", 1, false, {'X'}, "XBC", 2, {}},
        {"insert pushes the last character out", "0123456789012345678901234567890123Z", 1, true, {'X'},
         "X0123456789012345678901234567890123", 2, {}},
        {"End after ABC  D", "ABC  D", 1, false, {keys::End}, "ABC  D", 7, {}},
        {"End on a blank field", "", 9, false, {keys::End}, "", 1, {}},
        {"End on a full field", full35, 1, false, {keys::End}, full35, 35, {}},
        {"Home", "ABC", 20, false, {keys::Home}, "ABC", 1, {}},
        {"Tab from 1", "", 1, false, {keys::Tab}, "", 5, {}},
        {"Tab from 5", "", 5, false, {keys::Tab}, "", 10, {}},
        {"Tab from 33", "", 33, false, {keys::Tab}, "", 35, {}},
        {"Tab in insert mode", "ABC", 2, true, {keys::Tab}, "A     BC", 2, {}},
        {"Tab in the last column ends with column 4", "ABC", 35, false, {keys::Tab}, "ABC", 4, endedBy(keys::Tab)},
        {"Shift+Tab from 12", "", 12, false, {keys::ShiftTab}, "", 7, {}},
        {"Shift+Tab from 3", "", 3, false, {keys::ShiftTab}, "", 1, {}},
        {"Backspace overwrite", "ABC", 3, false, {keys::Backspace}, "A C", 2, {}},
        {"Backspace insert", "ABC", 3, true, {keys::Backspace}, "AC", 2, {}},
        {"Backspace in column 1 ends with column 0", "ABC", 1, false, {keys::Backspace}, "ABC", 0,
         endedBy(keys::Backspace)},
        {"Del", "ABC", 1, false, {keys::Del}, "BC", 1, {}},
        {"Left in column 1 stays", "ABC", 1, false, {keys::Left}, "ABC", 1, {}},
        {"Right in the last column ends one beyond", "", 35, false, {keys::Right}, "", 36, endedBy(keys::Right)},
        {"typing into the last column ends one beyond", "", 35, false, {'Z'}, std::string(34, ' ') + "Z", 36,
         endedBy('Z')},
        {"Enter ends with column 0", "ABC", 7, false, {keys::Enter}, "ABC", 0, endedBy(keys::Enter)},
        {"Up", "", 3, false, {keys::Up}, "", 3, endedBy(keys::Up, LineExit::PreviousLine)},
        {"Down", "", 3, false, {keys::Down}, "", 3, endedBy(keys::Down, LineExit::NextLine)},
        {"Esc", "", 3, false, {keys::Esc}, "", 3, endedBy(keys::Esc, LineExit::NoteMenu)},
        {"F5 just ends", "", 3, false, {keys::F5}, "", 3, endedBy(keys::F5)},
        {"Ctrl+Y just ends", "", 3, false, {keys::CtrlY}, "", 3, endedBy(keys::CtrlY)},
        {"character 255 types nothing and ends", "", 3, false, {255}, "", 3, endedBy(255)},
        {"F2 types a double corner", "ABC", 1, false, {keys::F2}, "\xC9" "BC", 2, {}},
        {"Alt+F10 types a full block", "ABC", 2, false, {keys::AltF10}, "A\xDB" "C", 3, {}},
        {"a box key is inserted in insert mode", "ABC", 1, true, {keys::F9}, "\xB0" "ABC", 2, {}},
        {"the other box keys", "", 1, false,
         {keys::F3, keys::F4, keys::F6, keys::F7, keys::F8, keys::F10, keys::AltF2, keys::AltF3, keys::AltF4,
          keys::AltF5, keys::AltF6, keys::AltF7, keys::AltF8, keys::AltF9},
         "\xCD\xBB\xBA\xC8\xBC\xB1\xDA\xC4\xBF\xB3\xC0\xD9\xB7\xD4", 15, {}},
        {"a column before the field is pulled into it with the tone", "ABC", 0, false, {}, "ABC", 1, {}, 1},
        {"a column beyond the field too", "ABC", 36, false, {}, "ABC", 35, {}, 1},
    });
}

// Ins is not an ending key; F12 ends the first edit. The toggled mode comes out in
// state.insertMode, which check cannot compare, so it is tested here.
TEST(LineStep, InsStaysToggledForTheNextEdit) {
    Outcome out = run(kCardLine, "", 1, false, {keys::Ins, keys::F12});
    EXPECT_TRUE(out.state.insertMode);
    out = run(kCardLine, "", 1, true, {keys::Ins});
    EXPECT_FALSE(out.state.insertMode);
}

TEST(LineStep, NoteLineExits) {
    // On a note line the edges become exits. Backspace or Left in column 1, and Shift+Tab below
    // column 6, go to the previous line's end. Enter moves to the next line in overwrite mode but
    // splits in insert mode. F5 and Alt+N come back as Esc with NextStart. Del deletes the line
    // only when it is blank; after 'a' was typed it deletes that character instead.
    check(kNoteLine, {
        {"Backspace in column 1", "ABC", 1, false, {keys::Backspace}, "ABC", 0,
         endedBy(keys::Backspace, LineExit::PreviousEnd)},
        {"Left in column 1", "ABC", 1, false, {keys::Left}, "ABC", 1, endedBy(keys::Left, LineExit::PreviousEnd)},
        {"Shift+Tab below column 6", "ABC", 5, false, {keys::ShiftTab}, "ABC", 5,
         endedBy(keys::ShiftTab, LineExit::PreviousEnd)},
        {"Shift+Tab from column 6", "ABC", 6, false, {keys::ShiftTab}, "ABC", 1, {}},
        {"Enter in overwrite mode", "ABC", 2, false, {keys::Enter}, "ABC", 2, endedBy(keys::Enter, LineExit::NextStart)},
        {"Enter in insert mode", "ABC", 2, true, {keys::Enter}, "ABC", 2, endedBy(keys::Enter, LineExit::Split)},
        {"Tab in the last column", "ABC", 75, false, {keys::Tab}, "ABC", 4, endedBy(keys::Tab, LineExit::NextStart)},
        {"Right in the last column", "ABC", 75, false, {keys::Right}, "ABC", 76,
         endedBy(keys::Right, LineExit::NextStart)},
        {"Down", "ABC", 9, false, {keys::Down}, "ABC", 9, endedBy(keys::Down, LineExit::NextLine)},
        {"Up", "ABC", 9, false, {keys::Up}, "ABC", 9, endedBy(keys::Up, LineExit::PreviousLine)},
        {"Esc", "ABC", 2, false, {keys::Esc}, "ABC", 2, endedBy(keys::Esc, LineExit::NoteMenu)},
        {"F5 ends as Esc", "ABC", 3, false, {keys::F5}, "ABC", 3, endedBy(keys::Esc, LineExit::NextStart)},
        {"Alt+N ends as Esc", "ABC", 3, false, {keys::AltN}, "ABC", 3, endedBy(keys::Esc, LineExit::NextStart)},
        {"Del on a blank line deletes it", "", 4, false, {keys::Del}, "", 4, endedBy(keys::Del, LineExit::DeleteLine)},
        {"Del on a line with text deletes a character", "ABC", 1, false, {keys::Del}, "BC", 1, {}},
        {"Del on a blank line typed into in this edit", "", 1, false, {'a', keys::Home, keys::Del}, "", 1, {}},
        {"other keys end without an exit", "ABC", 3, false, {keys::PgDn}, "ABC", 3, endedBy(keys::PgDn)},
    });
}

TEST(LineStep, FullNoteLineCarriesItsLastWordWithTheNextKey) {
    const std::string line = std::string(69, 'a') + " word";  // 74 characters
    const std::string noSpace(74, 'a');
    const std::string word30 = std::string(44, 'a') + " " + std::string(29, 'b');  // + typed = 30
    const std::string word31 = std::string(43, 'a') + " " + std::string(30, 'b');  // + typed = 31
    // Typing into column 75 fills the row, leaves the column at 76 and ends nothing. A printable
    // or box key next carries the last word plus both keys. Up and Enter carry the word alone, and
    // Backspace or Left take it to PreviousEnd. Space, Right and Del move on with NextAfterFull.
    // No space, a typed space or a word over 30 gives NextStart with nothing carried: word30 plus
    // c is 30 characters and carries, word31 plus c is 31 and does not.
    check(kNoteLine, {
        {"the word and the key after it", line, 75, false, {'x', 'y'}, line + "x", 76,
         endedBy('y', LineExit::CarryWord, "wordxy")},
        {"Backspace after the row", line, 75, false, {'x', keys::Backspace}, line + "x", 76,
         endedBy(keys::Backspace, LineExit::PreviousEnd, "wordx")},
        {"Left after the row", line, 75, false, {'x', keys::Left}, line + "x", 76,
         endedBy(keys::Left, LineExit::PreviousEnd, "wordx")},
        {"an extended key after the row carries the word alone", line, 75, false, {'x', keys::Up}, line + "x", 76,
         endedBy(keys::Up, LineExit::CarryWord, "wordx")},
        {"Enter after the row too", line, 75, false, {'x', keys::Enter}, line + "x", 76,
         endedBy(keys::Enter, LineExit::CarryWord, "wordx")},
        {"a row without a space", noSpace, 75, false, {'x', 'y'}, noSpace + "x", 76,
         endedBy('y', LineExit::NextStart)},
        {"a word of 30 characters", word30, 75, false, {'c', 'd'}, word30 + "c", 76,
         endedBy('d', LineExit::CarryWord, std::string(29, 'b') + "cd")},
        {"a word of 31 characters", word31, 75, false, {'c', 'd'}, word31 + "c", 76, endedBy('d', LineExit::NextStart)},
        {"a row ended by a space", line, 75, false, {' '}, line + " ", 76, endedBy(' ', LineExit::NextStart)},
        {"Space after the row", line, 75, false, {'x', keys::Space}, line + "x", 76,
         endedBy(keys::Space, LineExit::NextAfterFull)},
        {"Right after the row", line, 75, false, {'x', keys::Right}, line + "x", 76,
         endedBy(keys::Right, LineExit::NextAfterFull)},
        {"Del after the row", line, 75, false, {'x', keys::Del}, line + "x", 76,
         endedBy(keys::Del, LineExit::NextAfterFull)},
        {"a box key fills the row", line, 75, false, {keys::F2, 'y'}, line + "\xC9", 76,
         endedBy('y', LineExit::CarryWord, "word\xC9y")},
        {"a box key after the row", line, 75, false, {'x', keys::AltF10}, line + "x", 76,
         endedBy(keys::AltF10, LineExit::CarryWord, "wordx\xDB")},
    });

    // Until the next key the row waits, typed full.
    LineStep step = beginLine(kNoteLine, line, 75, false);
    // The row now holds 75 characters with column 76, and the edit waits with carrying set.
    step = stepLine(kNoteLine, step.text, step.state, 'x');
    EXPECT_TRUE(step.state.carrying);
    EXPECT_FALSE(step.end);
    // Ins after the row toggles insert mode and moves on.
    step = stepLine(kNoteLine, step.text, step.state, keys::Ins);
    // Ins after the row both ends the edit and flips insert mode, and it clears carrying.
    EXPECT_EQ(step.end, endedBy(keys::Ins, LineExit::NextAfterFull));
    EXPECT_TRUE(step.state.insertMode);
    EXPECT_FALSE(step.state.carrying);
}

}  // namespace
}  // namespace quorva
