#include "editor/line_editor.h"

#include "testkit.h"
#include "window/screen_helpers.h"

namespace quorva {
namespace {

using testkit::SessionTest;

std::string pad(const std::string& text, std::size_t width = 35) { return fitWidth(text, width); }

class LineEditorTest : public SessionTest {
protected:
    struct Outcome {
        std::string line;
        int column = 0;
        LineExit exit = LineExit::None;
        std::string carried;
        bool scriptEnded = false;
    };
    int lastKey = 0;  // the key that ended the last edit

    // Edits `line` on row 8 (record line) or, in note-line mode, on `noteRow` of the note window.
    Outcome edit(const std::string& line, int column, const std::vector<int>& script, bool noteMode = false,
                 int noteRow = 5) {
        const LineField field = noteMode ? LineField{line, 3, 77, column, LineMode::NoteLine}
                                         : LineField{line, 28, 62, column, LineMode::Field};
        locate(s, noteMode ? noteRow : 8, field.left);
        console.pushKeys(script);
        Outcome outcome;
        try {
            LineEditResult result = editField(s, s, field);
            lastKey = result.key;
            outcome.line = result.text;
            outcome.column = result.column;
            outcome.exit = result.exit;
            outcome.carried = result.carried;
        } catch (const ScriptEnd&) {
            outcome.scriptEnded = true;
        }
        return outcome;
    }
};

TEST_F(LineEditorTest, ReturnsTheFieldAtFullWidthEvenWhenOnlyTheCursorMoved) {
    Outcome out = edit("ABC", 1, {keys::Right, keys::Right, keys::Left, keys::F12});
    EXPECT_EQ(out.line, pad("ABC"));
    EXPECT_EQ(out.column, 2);
    EXPECT_EQ(lastKey, keys::F12);
    EXPECT_EQ(out.exit, LineExit::None);
    EXPECT_EQ(text(8, 28, 35), pad("ABC"));

    // Over-long text is cut; code-0 bytes come back as spaces.
    out = edit(std::string("A\0B", 3) + std::string(40, 'x'), 1, {keys::F12});
    EXPECT_EQ(out.line, "A B" + std::string(32, 'x'));
}

TEST_F(LineEditorTest, KeysChangeTextAndColumn) {
    const std::string full35(35, 'x');
    struct Case {
        const char* name;
        std::string line;
        bool insert;
        int column;
        std::vector<int> keys;
        std::string expectedLine;
        int expectedColumn;
    };
    const std::vector<Case> cases = {
        {"insert X", "ABC", true, 1, {'X'}, "XABC", 2},
        {"overwrite X", "ABC", false, 1, {'X'}, "XBC", 2},
        {"insert pushes the last character out", "0123456789012345678901234567890123Z", true, 1, {'X'},
         "X0123456789012345678901234567890123", 2},
        {"End after ABC  D", "ABC  D", false, 1, {keys::End}, "ABC  D", 7},
        {"End on a blank field", "", false, 9, {keys::End}, "", 1},
        {"End on a full field", full35, false, 1, {keys::End}, full35, 35},
        {"Home", "ABC", false, 20, {keys::Home}, "ABC", 1},
        {"Tab from 1", "", false, 1, {keys::Tab}, "", 5},
        {"Tab from 5", "", false, 5, {keys::Tab}, "", 10},
        {"Tab from 33", "", false, 33, {keys::Tab}, "", 35},
        {"Tab in insert mode", "ABC", true, 2, {keys::Tab}, "A     BC", 2},
        {"Shift+Tab from 12", "", false, 12, {keys::ShiftTab}, "", 7},
        {"Shift+Tab from 3", "", false, 3, {keys::ShiftTab}, "", 1},
        {"Backspace overwrite", "ABC", false, 3, {keys::Backspace}, "A C", 2},
        {"Backspace insert", "ABC", true, 3, {keys::Backspace}, "AC", 2},
        {"Del", "ABC", false, 1, {keys::Del}, "BC", 1},
        {"Left at column 1 stays", "ABC", false, 1, {keys::Left}, "ABC", 1},
        {"F2 types a double corner", "ABC", false, 1, {keys::F2}, "\xC9" "BC", 2},
        {"Alt+F10 types a full block", "ABC", false, 2, {keys::AltF10}, "A\xDB" "C", 3},
        {"box key inserted in insert mode", "ABC", true, 1, {keys::F9}, "\xB0" "ABC", 2},
        {"the other box keys", "", false, 1,
         {keys::F3, keys::F4, keys::F6, keys::F7, keys::F8, keys::F10, keys::AltF2, keys::AltF3, keys::AltF4,
          keys::AltF5, keys::AltF6, keys::AltF7, keys::AltF8, keys::AltF9},
         "\xCD\xBB\xBA\xC8\xBC\xB1\xDA\xC4\xBF\xB3\xC0\xD9\xB7\xD4", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.insertMode = c.insert;
        std::vector<int> script = c.keys;
        script.push_back(keys::F12);
        const Outcome out = edit(c.line, c.column, script);
        EXPECT_EQ(out.line, pad(c.expectedLine));
        EXPECT_EQ(text(8, 28, 35), pad(c.expectedLine));
        EXPECT_EQ(out.column, c.expectedColumn);
        EXPECT_EQ(s.insertMode, c.insert);
    }
}

TEST_F(LineEditorTest, EndsOfTheFieldArePulledBackWithATone) {
    // Backspace in column 1: text kept, column 0, and the next call turns it into 1 with a tone.
    Outcome out = edit("ABC", 1, {keys::Backspace});
    EXPECT_EQ(out.line, pad("ABC"));
    EXPECT_EQ(out.column, 0);
    EXPECT_EQ(console.alertTones(), 0);
    // Column 0 hands the column to the screen cursor, which Backspace left left of the field.
    console.pushKey(keys::F12);
    EXPECT_EQ(editField(s, s, LineField{out.line, 28, 62, out.column, LineMode::Field}).column, 1);
    EXPECT_EQ(console.alertTones(), 1);

    // Typing into the last column stores the character and returns one column beyond.
    out = edit("", 35, {'Z'});
    EXPECT_EQ(out.line, pad(std::string(34, ' ') + "Z"));
    EXPECT_EQ(out.column, 36);
    out = edit(out.line, out.column, {keys::F12});
    EXPECT_EQ(out.column, 35);
    EXPECT_EQ(console.alertTones(), 2);

    // Right in the last column does the same.
    out = edit("", 35, {keys::Right});
    EXPECT_EQ(out.column, 36);
    EXPECT_EQ(lastKey, keys::Right);
}

TEST_F(LineEditorTest, ColumnZeroComesFromTheScreenCursor) {
    locate(s, 9, 31);
    console.pushKey(keys::F12);
    EXPECT_EQ(editField(s, s, LineField{"ABC", 28, 62, 0, LineMode::Field}).column, 4);
    EXPECT_EQ(console.alertTones(), 0);
    EXPECT_EQ(text(9, 28, 3), "ABC");
}

TEST_F(LineEditorTest, EnterAndTabAtTheEndReturnWithTheirColumns) {
    Outcome out = edit("ABC", 7, {keys::Enter});
    EXPECT_EQ(out.column, 0);
    EXPECT_EQ(lastKey, keys::Enter);
    EXPECT_EQ(out.exit, LineExit::None);

    out = edit("ABC", 35, {keys::Tab});
    EXPECT_EQ(out.column, 4);
    EXPECT_EQ(lastKey, keys::Tab);
    EXPECT_EQ(out.exit, LineExit::None);

    // Up, Down and Esc report their codes in every mode; other keys just return.
    EXPECT_EQ(edit("", 3, {keys::Up}).exit, LineExit::PreviousLine);
    EXPECT_EQ(edit("", 3, {keys::Down}).exit, LineExit::NextLine);
    EXPECT_EQ(edit("", 3, {keys::Esc}).exit, LineExit::NoteMenu);
    out = edit("", 3, {keys::F5});
    EXPECT_EQ(out.exit, LineExit::None);
    EXPECT_EQ(lastKey, keys::F5);
    out = edit("", 3, {keys::CtrlY});
    EXPECT_EQ(lastKey, keys::CtrlY);
    out = edit("", 3, {255});
    EXPECT_EQ(lastKey, 255);
    EXPECT_EQ(out.line, pad(""));
}

TEST_F(LineEditorTest, ShowsColumnColoursAndCursorShape) {
    s.insertMode = true;
    setColour(s, 15, 0);
    locate(s, 9, 28);
    console.pushKey('Q');
    try {
        editField(s, s, LineField{"ABC", 28, 62, 5, LineMode::Field});
    } catch (const ScriptEnd&) {
    }
    EXPECT_EQ(text(8, 77, 3), "  6");
    EXPECT_EQ(attr(8, 77), 0x70);
    EXPECT_EQ(attr(9, 32), 0x0F);  // typed in bright white on black
    EXPECT_EQ(text(9, 28, 5), "ABC Q");
    EXPECT_EQ(console.screen.cursorRow, 8);
    EXPECT_EQ(console.screen.cursorColumn, 32);
    EXPECT_TRUE(console.screen.cursorVisible);
    EXPECT_EQ(console.screen.cursorTop, 3);  // insert: 7/2 .. 7
    EXPECT_EQ(console.screen.cursorBottom, 7);

    console.script.clear();
    Outcome out = edit("", 1, {keys::Ins, keys::F12});
    EXPECT_FALSE(s.insertMode);
    EXPECT_EQ(console.screen.cursorTop, 6);
    s.insertMode = true;
    out = edit("", 1, {keys::F12});
    EXPECT_EQ(console.screen.cursorTop, 6);  // the overwrite shape again on return
}

TEST_F(LineEditorTest, NoteLineModeExitCodes) {
    struct Case {
        const char* name;
        std::string line;
        bool insert;
        int column;
        std::vector<int> keys;
        LineExit expectedExit;
        int expectedColumn;
    };
    const std::vector<Case> cases = {
        {"Backspace at column 1", "ABC", false, 1, {keys::Backspace}, LineExit::PreviousEnd, 0},
        {"Left at column 1", "ABC", false, 1, {keys::Left}, LineExit::PreviousEnd, 1},
        {"Shift+Tab below column 6", "ABC", false, 5, {keys::ShiftTab}, LineExit::PreviousEnd, 5},
        {"Enter in overwrite mode", "ABC", false, 2, {keys::Enter}, LineExit::NextStart, 2},
        {"Enter in insert mode", "ABC", true, 2, {keys::Enter}, LineExit::Split, 2},
        {"Tab at the last column", "ABC", false, 75, {keys::Tab}, LineExit::NextStart, 4},
        {"Down", "ABC", false, 9, {keys::Down}, LineExit::NextLine, 9},
        {"Up", "ABC", false, 9, {keys::Up}, LineExit::PreviousLine, 9},
        {"Del on a blank row", "", false, 4, {keys::Del}, LineExit::DeleteLine, 4},
        {"Esc", "ABC", false, 2, {keys::Esc}, LineExit::NoteMenu, 2},
        {"Del on a row with text", "ABC", false, 1, {keys::Del, keys::F12}, LineExit::None, 1},
        {"Shift+Tab from column 6", "ABC", false, 6, {keys::ShiftTab, keys::F12}, LineExit::None, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.insertMode = c.insert;
        Outcome out = edit(c.line, c.column, c.keys,
                           true);
        EXPECT_FALSE(out.scriptEnded);
        EXPECT_EQ(out.exit, c.expectedExit);
        EXPECT_EQ(out.column, c.expectedColumn);
        EXPECT_EQ(out.carried, "");
    }

    // F5 and Alt+N close the note: lastKey becomes Esc.
    for (int key : {keys::F5, keys::AltN}) {
        Outcome out = edit("ABC", 3, {key}, true);
        EXPECT_EQ(out.exit, LineExit::NextStart);
        EXPECT_EQ(lastKey, keys::Esc);
    }

    // Del on a blank row leaves the line as it was handed in.
    Outcome out = edit("", 1, {keys::Del}, true);
    EXPECT_EQ(out.line, "");

    // Text typed into a blank row in this call is not thrown away by Del.
    out = edit("", 1, {'a', keys::Home, keys::Del, keys::F12}, true);
    EXPECT_EQ(out.exit, LineExit::None);
    EXPECT_EQ(out.line, pad("", 75));

    // The column number goes to row 25 in the current colours.
    setColour(s, 7, 1);
    edit("", 12, {keys::F12}, true);
    EXPECT_EQ(text(25, 78, 3), " 12");
    EXPECT_EQ(attr(25, 78), 0x17);
}

TEST_F(LineEditorTest, FullRowCarriesTheLastWordWithTheNextKey) {
    const std::string line = std::string(69, 'a') + " word";  // 74 characters
    Outcome out = edit(line, 75, {'x', 'y'}, true);
    EXPECT_EQ(out.exit, LineExit::CarryWord);
    EXPECT_EQ(out.carried, "wordxy");
    EXPECT_EQ(out.line, line + "x");
    EXPECT_EQ(out.column, 76);
    EXPECT_EQ(lastKey, 'y');
    // The cursor waits at the start of the next row.
    EXPECT_EQ(console.screen.cursorRow, 5);
    EXPECT_EQ(console.screen.cursorColumn, 2);
    EXPECT_TRUE(console.screen.cursorVisible);

    struct Case {
        const char* name;
        std::string line;
        int typed;
        std::vector<int> next;
        LineExit expectedExit;
        std::string expectedCarried;
    };
    const std::string noSpace(74, 'a');
    const std::string word30 = std::string(44, 'a') + " " + std::string(29, 'b');  // + typed = 30
    const std::string word31 = std::string(43, 'a') + " " + std::string(30, 'b');  // + typed = 31
    const std::vector<Case> cases = {
        {"Backspace after the row", line, 'x', {keys::Backspace}, LineExit::PreviousEnd, "wordx"},
        {"Left after the row", line, 'x', {keys::Left}, LineExit::PreviousEnd, "wordx"},
        {"extended key after the row", line, 'x', {keys::Up}, LineExit::CarryWord, "wordx"},
        {"Enter after the row", line, 'x', {keys::Enter}, LineExit::CarryWord, "wordx"},
        {"row without a space", noSpace, 'x', {'y'}, LineExit::NextStart, ""},
        {"word of 30 characters", word30, 'c', {'d'}, LineExit::CarryWord, std::string(29, 'b') + "cd"},
        {"word of 31 characters", word31, 'c', {'d'}, LineExit::NextStart, ""},
        {"row ended in a space", line, ' ', {}, LineExit::NextStart, ""},
        {"row ended by Right", line + "x", keys::Right, {}, LineExit::NextStart, ""},
        {"Space after the row", line, 'x', {keys::Space}, LineExit::NextAfterFull, ""},
        {"Right after the row", line, 'x', {keys::Right}, LineExit::NextAfterFull, ""},
        {"Del after the row", line, 'x', {keys::Del}, LineExit::NextAfterFull, ""},
        {"box key fills the row", line, keys::F2, {'y'}, LineExit::CarryWord, "word\xC9y"},
        {"box key after the row", line, 'x', {keys::AltF10}, LineExit::CarryWord, "wordx\xDB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> script{c.typed};
        script.insert(script.end(), c.next.begin(), c.next.end());
        out = edit(c.line, 75, script, true);
        EXPECT_FALSE(out.scriptEnded);
        EXPECT_EQ(out.exit, c.expectedExit);
        EXPECT_EQ(out.carried, c.expectedCarried);
        EXPECT_EQ(out.column, 76);
    }

    // Ins after a full row toggles insert mode and moves on.
    s.insertMode = false;
    out = edit(line, 75, {'x', keys::Ins}, true);
    EXPECT_EQ(out.exit, LineExit::NextAfterFull);
    EXPECT_TRUE(s.insertMode);
    EXPECT_EQ(console.screen.cursorTop, 3);

    // On the last row of the window the cursor stays on the row.
    s.insertMode = false;
    out = edit(line, 75, {'x', 'y'}, true, 23);
    EXPECT_EQ(out.exit, LineExit::CarryWord);
    EXPECT_EQ(console.screen.cursorRow, 22);
}

}  // namespace
}  // namespace quorva
