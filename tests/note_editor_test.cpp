#include "notes/note_context.h"
#include "notes/note_editor.h"
#include "notes/note_menu.h"

#include "testkit.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"

namespace quorva {
namespace {

using testkit::regionShows;
using testkit::SessionTest;

class NoteEditorTest : public SessionTest {
protected:
    NoteEditorTest() {
        resetLines();
        for (auto& text : s.recordCopyBuffer) text = std::string(35, ' ');
    }
    void resetLines() {
        for (int l = 1; l <= 21; ++l) setLine(l, "line " + std::to_string(l));
    }
    // Ends a run that stopped inside the editor, for the next one.
    void restart() {
        console.script.clear();
        closeWindow(s, 6);
        resetLines();
    }
    // Lines are indexed from 1, and each is stored padded to the note's 75 columns.
    void setLine(int l, const std::string& text) { s.noteLines[static_cast<std::size_t>(l)] = fitWidth(text, 75); }
    // Note line l as it is saved: padded to 75 characters.
    std::string line(int l) const { return fitWidth(s.noteLines[static_cast<std::size_t>(l)], 75); }
    // Runs the editor on the queued keys; true when it closed by itself. A
    // final key the editor ignores makes the line editor hand back its line.
    bool edit() {
        // Without this final key, the last line's edits would still be held by the line editor
        // when the script ends, and line() would not see them.
        console.pushKey(keys::F12);
        try {
            // Every part of NoteContext is the same session. "T" is the title drawn in the
            // window's top border.
            noteEditor(NoteContext{s, s, s, s, s}, "T");
        } catch (const ScriptEnd&) {
            return false;
        }
        return true;
    }
    // The line number shown below the window.
    std::string lineNumber() const { return text(25, 76, 2); }
    // The column the line editor waits in, as it shows it below the window.
    int column() const { return std::stoi(text(25, 78, 3)); }
};

TEST_F(NoteEditorTest, TypingEditsTheLineAndF5Closes) {
    setColour(s, 0, 3);
    printAt(s, 10, 10, "under the window");
    // Taken before the window opens, so row 10 (cells[9]) can be compared exactly after closing.
    const Screen before = console.screen;
    type("Hi");
    keys({keys::Down, keys::Down});
    type("X");
    keys({keys::F5});
    ASSERT_TRUE(edit());
    EXPECT_EQ(line(1), fitWidth("Hine 1", 75));
    EXPECT_EQ(line(3), fitWidth("liXe 3", 75));  // Down keeps the column
    // Closing blanks the line number and column below the window.
    EXPECT_EQ(text(25, 75, 6), "      ");
    EXPECT_FALSE(windowOpen(s, 6));
    EXPECT_EQ(text(10, 10, 16), "under the window");
    // The text colour after closing is 0x70, not the colour set before the editor opened.
    EXPECT_EQ(s.textColour, 0x70);
    EXPECT_EQ(console.screen.cells[9], before.cells[9]);
}

TEST_F(NoteEditorTest, ShowsTheNoteInTheLargeWindow) {
    // No key closes the editor, so the run ends with the window still drawn.
    EXPECT_FALSE(edit());
    // The window over the whole screen, the note's lines in light grey on
    // blue; below it the line number and the column.
    EXPECT_TRUE(regionShows(console.screen, {1, 1, 80, 25}, R"(

 ┌───────────────────────────────────┤ T ├───────────────────────────────────┐
 │line 1                                                                     │
 │line 2                                                                     │
 │line 3                                                                     │
 │line 4                                                                     │
 │line 5                                                                     │
 │line 6                                                                     │
 │line 7                                                                     │
 │line 8                                                                     │
 │line 9                                                                     │
 │line 10                                                                    │
 │line 11                                                                    │
 │line 12                                                                    │
 │line 13                                                                    │
 │line 14                                                                    │
 │line 15                                                                    │
 │line 16                                                                    │
 │line 17                                                                    │
 │line 18                                                                    │
 │line 19                                                                    │
 │line 20                                                                    │
 │line 21                                                                    │
 └───────────────────────────────────────────────────────────────────────────┘
                                                                            1  1
)",
                            R"(
--------------------------------------------------------------------------------
-WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW--
-W...........................................................................W--
-W...........................................................................W--
-W...........................................................................W--
-W...........................................................................W--
-W...........................................................................W--
-W...........................................................................W--
-W...........................................................................W--
-W...........................................................................W--
-W...........................................................................W--
-W...........................................................................W--
-W...........................................................................W--
-W...........................................................................W--
-W...........................................................................W--
-W...........................................................................W--
-W...........................................................................W--
-W...........................................................................W--
-W...........................................................................W--
-W...........................................................................W--
-W...........................................................................W--
-W...........................................................................W--
-W...........................................................................W--
-WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW--
----------------------------------------------------------------------------....
)",
                            {{0x07, '-'}, {0x17, '.'}, {0x1F, 'W'}}));
}

TEST_F(NoteEditorTest, FullLineCarriesItsLastWordToTheNextLine) {
    setLine(1, std::string(68, 'x') + " abcde");
    setLine(2, "tail");
    keys({keys::End});
    type("fgh");  // f fills column 75, g carries "abcdef" + g, h lands after them
    ASSERT_FALSE(edit());
    EXPECT_EQ(line(1), fitWidth(std::string(68, 'x') + " ", 75));
    // abcdefg is inserted before tail, and the cursor lands after it. In overwrite mode h then
    // replaces the t, giving abcdefghail.
    EXPECT_EQ(line(2).substr(0, 12), "abcdefghail ");
    EXPECT_EQ(text(3, 72, 6), "      ");
    EXPECT_EQ(text(4, 3, 11), "abcdefghail");
    EXPECT_EQ(lineNumber(), " 2");
    // A carry is silent.
    EXPECT_EQ(console.alertTones(), 0);
}

TEST_F(NoteEditorTest, WordCarriedByAnUntypedKeyLeavesNoPartOfItBehind) {
    for (int key : {int(keys::Enter), int(keys::Tab)}) {
        SCOPED_TRACE(key);
        restart();
        setLine(1, std::string(68, 'x') + " abcde");
        setLine(2, "tail");
        keys({keys::End});
        type("f");  // fills column 75; the next key carries "abcdef" alone
        console.pushKey(key);
        ASSERT_FALSE(edit());
        EXPECT_EQ(line(1), fitWidth(std::string(68, 'x'), 75));
        // Enter or Tab carries abcdef alone, inserted before tail with nothing typed after it.
        EXPECT_EQ(line(2).substr(0, 11), "abcdeftail ");
        EXPECT_EQ(text(3, 72, 6), "      ");
        EXPECT_EQ(lineNumber(), " 2");
        // The cursor waits just past the carried six characters, at column 7.
        EXPECT_EQ(column(), 7);
    }
}

TEST_F(NoteEditorTest, LinesLeftByACarryOrASplitKeepTheirShortLengthUntilVisited) {
    setLine(1, std::string(68, 'x') + " abcde");
    setLine(3, "HelloWorld");
    keys({keys::End});
    type("fgh");  // line 1 keeps its first 69 characters
    keys({keys::Down, keys::Home, keys::Ins});
    // Ins turns insert mode on so Enter splits HelloWorld after column 5. The second Ins turns it
    // off again before the menu.
    keys({keys::Right, keys::Right, keys::Right, keys::Right, keys::Right, keys::Enter, keys::Ins});  // line 3 is "Hello"
    keys({keys::Esc, keys::Down, keys::Down, keys::Enter, 'k'});  // dot-matrix print
    ASSERT_FALSE(edit());
    const std::string out = printerBytes();
    EXPECT_NE(out.find("\r\n    " + std::string(68, 'x') + " \r\n    abcdefgh"), std::string::npos);
    EXPECT_NE(out.find("\r\n    Hello\r\n    World" + std::string(70, ' ') + "\r\n"), std::string::npos);
    EXPECT_EQ(attr(5, 10), 0x1F);  // the split row was cleared and only "Hello" printed on it
    EXPECT_EQ(line(3), fitWidth("Hello", 75));  // saved padded
}

TEST_F(NoteEditorTest, NothingIsCarriedFromLine21) {
    setLine(21, std::string(68, 'x') + " abcde");
    keys({keys::CtrlEnd});
    type("fg");
    ASSERT_FALSE(edit());
    EXPECT_EQ(line(21), std::string(68, 'x') + " abcdef");
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_EQ(lineNumber(), "21");
}

TEST_F(NoteEditorTest, EnterSplitsInInsertModeAndMovesInOverwriteMode) {
    setLine(1, "HelloWorld");
    keys({keys::Enter});  // overwrite: next line, nothing changes
    type("#");
    keys({keys::Up, keys::Home, keys::Ins});
    keys({keys::Right, keys::Right, keys::Right, keys::Right, keys::Right, keys::Enter});
    ASSERT_FALSE(edit());
    EXPECT_EQ(line(1), fitWidth("Hello", 75));
    EXPECT_EQ(line(2), fitWidth("World", 75));
    EXPECT_EQ(line(3), fitWidth("#ine 2", 75));
    // The split pushes every line below down by one.
    EXPECT_EQ(line(21), fitWidth("line 20", 75));  // old line 21 fell off
    EXPECT_EQ(text(4, 3, 6), "World ");
    EXPECT_EQ(text(23, 3, 8), "line 20 ");
    EXPECT_EQ(lineNumber(), " 2");
    EXPECT_EQ(column(), 1);
}

TEST_F(NoteEditorTest, EnterInInsertModeOnLine21IsRefused) {
    keys({keys::CtrlEnd, keys::Home, keys::Right, keys::Ins, keys::Enter});
    ASSERT_FALSE(edit());
    EXPECT_EQ(line(21), fitWidth("line 21", 75));
    EXPECT_EQ(line(20), fitWidth("line 20", 75));
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_EQ(lineNumber(), "21");
}

TEST_F(NoteEditorTest, AltDelAndAltInsShiftTheLinesBelow) {
    keys({keys::PgDn, keys::PgUp});  // line 11, back to line 1
    keys({keys::Down, keys::Down, keys::Down, keys::Down, keys::AltDel});
    ASSERT_FALSE(edit());
    EXPECT_EQ(line(4), fitWidth("line 4", 75));
    EXPECT_EQ(line(5), fitWidth("line 6", 75));
    EXPECT_EQ(line(20), fitWidth("line 21", 75));
    EXPECT_EQ(line(21), std::string(75, ' '));
    EXPECT_EQ(text(23, 3, 75), std::string(75, ' '));
    EXPECT_EQ(text(7, 3, 7), "line 6 ");

    restart();
    keys({keys::Down, keys::AltIns});
    ASSERT_FALSE(edit());
    EXPECT_EQ(line(1), fitWidth("line 1", 75));
    EXPECT_EQ(line(2), std::string(75, ' '));
    EXPECT_EQ(line(3), fitWidth("line 2", 75));
    EXPECT_EQ(line(21), fitWidth("line 20", 75));
    EXPECT_EQ(text(23, 3, 8), "line 20 ");
    EXPECT_EQ(text(4, 3, 6), "      ");
}

TEST_F(NoteEditorTest, AltOPastesTheRecordBufferAsFarAsLine21) {
    for (int i = 0; i < 5; ++i) s.recordCopyBuffer[static_cast<std::size_t>(i)] = fitWidth("card " + std::to_string(i + 1), 35);
    setLine(19, std::string(75, 'q'));
    keys({keys::PgDn, keys::Down, keys::Down, keys::Down, keys::Down, keys::Down, keys::Down, keys::Down, keys::Down,
          keys::AltO});
    ASSERT_FALSE(edit());
    EXPECT_EQ(lineNumber(), "19");
    EXPECT_EQ(line(18), fitWidth("line 18", 75));
    EXPECT_EQ(line(19), fitWidth("card 1", 35) + std::string(40, 'q'));
    EXPECT_EQ(line(20), fitWidth("card 2", 75));
    EXPECT_EQ(line(21), fitWidth("card 3", 75));
    EXPECT_EQ(text(22, 3, 6), "card 2");
}

TEST_F(NoteEditorTest, LineCopyBufferAndCtrlY) {
    keys({keys::AltC});  // nothing marked yet
    keys({keys::AltL, keys::Down, keys::AltC, keys::Down, keys::CtrlY});
    ASSERT_FALSE(edit());
    // The one tone comes from the first Alt+C, with nothing marked.
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_EQ(line(2), fitWidth("line 1", 75));
    EXPECT_EQ(text(4, 3, 7), "line 1 ");
    EXPECT_EQ(text(5, 3, 75), std::string(75, ' '));  // shown padded by the next pass
}

TEST_F(NoteEditorTest, PagingAndJumpsStayInsideTheNote) {
    struct Case {
        std::vector<int> moves;
        int expectedLine;
        int expectedColumn;
    };
    const Case cases[] = {
        {{keys::PgDn, keys::Down, keys::Down, keys::Down, keys::Down, keys::PgDn}, 21, 1},  // from 15
        {{keys::Down, keys::Down, keys::Down, keys::PgUp}, 1, 1},                          // from 4
        {{keys::End, keys::PgDn}, 11, 7},
        {{keys::CtrlEnd}, 21, 75},
        {{keys::PgDn, keys::End, keys::CtrlHome}, 1, 1},
        {{keys::Up}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedLine);
        restart();
        // Home first, so each case starts from column 1 and only its own moves change the column.
        keys({keys::Home});
        for (int key : c.moves) console.pushKey(key);
        ASSERT_FALSE(edit());
        EXPECT_EQ(lineNumber(), (c.expectedLine < 10 ? " " : "") + std::to_string(c.expectedLine));
        EXPECT_EQ(column(), c.expectedColumn);
    }
    EXPECT_EQ(console.alertTones(), 1);  // Up on line 1
}

TEST_F(NoteEditorTest, BackspaceAndLeftAtColumnOne) {
    setLine(1, std::string(75, 'a'));
    keys({keys::Backspace});  // line 1, column 1: stays, tone from the line editor
    keys({keys::Left, keys::Down, keys::Left});  // line 2: Left goes to column 75 of line 1
    keys({keys::Down, keys::Home, keys::Backspace});  // Backspace removes line 1's last character
    ASSERT_FALSE(edit());
    EXPECT_EQ(lineNumber(), " 1");
    EXPECT_EQ(column(), 75);
    EXPECT_EQ(line(1), std::string(74, 'a') + " ");
    EXPECT_EQ(text(3, 76, 3), "a \xB3");
    EXPECT_EQ(console.alertTones(), 1);  // Backspace on line 1 only; Left in column 1 is silent
}

TEST_F(NoteEditorTest, NoteMenuReturnsOrCloses) {
    keys({keys::Esc, keys::Esc});  // the menu's Esc goes back to editing
    type("Z");
    ASSERT_FALSE(edit());
    EXPECT_EQ(line(1), fitWidth("Zine 1", 75));
    // Esc in the menu returns to editing, so the window is still open when the keys run out.
    EXPECT_TRUE(windowOpen(s, 6));

    struct Case {
        std::vector<int> keys;
    };
    // Enter on the menu's first item, F5 in the menu, and Alt+N while editing each close the
    // editor, so edit() returns true.
    const Case closing[] = {{{keys::Esc, keys::Enter}}, {{keys::Esc, keys::F5}}, {{keys::AltN}}};
    for (const Case& c : closing) {
        restart();
        for (int key : c.keys) console.pushKey(key);
        EXPECT_TRUE(edit());
        EXPECT_FALSE(windowOpen(s, 6));
    }
}

TEST_F(NoteEditorTest, NoteMenuShowsItsItems) {
    keys({keys::Esc});
    ASSERT_FALSE(edit());
    // The menu's items are 23 columns wide from column 4, starting on row 4. Its title is on row
    // 3.
    EXPECT_EQ(text(4, 4, 23), " Return to Records <F5>");
    EXPECT_EQ(text(5, 4, 23), " Laser Print This Note ");
    EXPECT_EQ(text(6, 4, 23), " Dot Matrix Print Note ");
    EXPECT_NE(row(3).find("Note Menu"), std::string::npos);
    EXPECT_EQ(attr(3, 3), 0x1F);
    EXPECT_EQ(attr(4, 4), 0x70);  // item 1 highlighted
    EXPECT_EQ(attr(5, 4), 0x1F);
}

TEST_F(NoteEditorTest, DotMatrixPrintFromTheMenuThenGoesOnEditing) {
    s.editRecord = testkit::card({"Ann Able"}, {"memo one"});
    setLine(1, "printed text");
    // Item 3 prints, and the print waits for one more key before sending.
    keys({keys::Esc, keys::Down, keys::Down, keys::Enter, 'k'});  // item 3, then the paper prompt's key
    ASSERT_FALSE(edit());
    const std::string out = printerBytes();
    EXPECT_EQ(out.substr(0, 2), "\x1B:");
    // Each note line goes out padded to 75, after a four-space margin and ending in CR LF; the job
    // ends with a form feed.
    EXPECT_NE(out.find("\r\n    " + fitWidth("printed text", 75) + "\r\n"), std::string::npos);
    EXPECT_EQ(out.back(), '\f');
    // After printing, window 3 is closed and window 6 is still open, so the queued keys run out
    // back in the editor.
    EXPECT_FALSE(windowOpen(s, 3));
    EXPECT_TRUE(windowOpen(s, 6));
}

}  // namespace
}  // namespace quorva
