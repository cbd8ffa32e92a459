#include <csignal>

#include "notes/note_context.h"
#include "notes/open_note.h"
#include "editor/edit_mode.h"

#include "editor/record_area.h"
#include "editor/screen_frame.h"
#include "store/notes_file.h"
#include "testkit.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"

namespace quorva {
namespace {

using testkit::card;
using testkit::SessionTest;

std::string pad(const std::string& text, std::size_t width = kLineWidth) { return fitWidth(text, width); }

class EditModeTest : public SessionTest {
protected:
    EditModeTest() {
        s.records.reset(s.recordLimit);
        for (std::string& text : s.recordCopyBuffer) text = std::string(kLineWidth, ' ');
    }

    void useRecords(const std::vector<Record>& records, int current = 1) {
        for (std::size_t i = 0; i < records.size(); ++i) s.records[static_cast<int>(i) + 1] = records[i];
        s.recordCount = static_cast<int>(records.size());
        s.currentRecord = current;
        colourNormal(s);
        showRecordScreen(s, s, s);
    }

    // Runs edit mode on the script; returns true when it ended through Esc.
    bool edit(const std::vector<int>& script) {
        console.pushKeys(script);
        try {
            editMode(EditContext{s, s, s, s, [this] { openNote(NoteContext{s, s, s, s, s}); }});
            return true;
        } catch (const ScriptEnd&) {
            return false;
        }
    }

    // The same with the keys named as on the keyboard.
    bool editPressing(std::initializer_list<std::string_view> names) {
        press(names);
        return edit({});
    }

    std::string line(int record, int n) const { return std::string(s.records[record].line(n)); }
    std::string shownLine(int n) const { return text(7 + n, 28, kLineWidth); }
};

std::vector<int> typed(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(EditModeTest, TypedLinesAreStoredWhenEditModeEnds) {
    useRecords({card({"old name"})});
    EXPECT_TRUE(edit(typed("Smith") + std::vector<int>{keys::Enter} + typed("Street") + std::vector<int>{keys::Esc}));
    EXPECT_EQ(line(1, 1), pad("Smithame"));
    EXPECT_EQ(line(1, 2), pad("Street"));
    EXPECT_EQ(shownLine(1), pad("Smithame"));
    EXPECT_EQ(shownLine(2), pad("Street"));
    EXPECT_EQ(attr(8, 28), 0x70);  // the line left behind is black on light grey again
    EXPECT_EQ(text(14, 74, 4), "EDIT");

    // The next stay starts on line 1 at the column where this one ended.
    EXPECT_EQ(s.editColumn, 7);
    EXPECT_TRUE(edit(typed("!") + std::vector<int>{keys::Esc}));
    EXPECT_EQ(line(1, 1), pad("Smitha!e"));
}

TEST_F(EditModeTest, FirstEntryStartsAtColumnOneAndShowsTheLineBeingEdited) {
    useRecords({card({"Jones"})});
    s.editColumn = 0;
    EXPECT_FALSE(edit({keys::Down}));
    EXPECT_EQ(s.editColumn, 1);
    EXPECT_EQ(text(8, 77, 3), "  1");
    EXPECT_EQ(attr(9, 28), 0x0F);  // line 2 in bright white on black
    EXPECT_EQ(attr(8, 28), 0x70);
    EXPECT_EQ(console.screen.cursorRow, 8);
    EXPECT_EQ(console.screen.cursorColumn, 27);
}

TEST_F(EditModeTest, BlankMarkerClearedOnEntryAndPgDnOnly) {
    const Record blank = makeBlankRecord();
    useRecords({blank, card({"B"}), blank}, 2);
    // PgUp, Ctrl+End and Ctrl+Home reach marked records without clearing them.
    EXPECT_TRUE(edit({keys::PgUp, keys::CtrlEnd, keys::CtrlHome, keys::Esc}));
    EXPECT_EQ(s.currentRecord, 1);
    EXPECT_EQ(shownLine(3), std::string(kBlankMarker));
    EXPECT_EQ(line(1, 3), std::string(kBlankMarker));
    EXPECT_EQ(line(3, 3), std::string(kBlankMarker));

    // Entering on a marked record clears it, and so does PgDn onto one.
    s.currentRecord = 2;
    showRecordScreen(s, s, s);
    EXPECT_TRUE(edit({keys::PgDn, keys::Esc}));
    EXPECT_EQ(line(3, 3), pad(""));
    EXPECT_TRUE(edit({keys::CtrlHome, keys::Esc}));
    EXPECT_EQ(line(1, 3), std::string(kBlankMarker));
    EXPECT_TRUE(edit({keys::Esc}));
    EXPECT_EQ(line(1, 3), pad(""));
    EXPECT_EQ(shownLine(3), pad(""));
}

TEST_F(EditModeTest, InsertAndDeleteLines) {
    const Record letters = card({"A", "Bb", "Cc", "D", "E"});
    useRecords({letters});
    // Alt+Ins keeps the column; Alt+Del goes to column 1.
    EXPECT_TRUE(edit({keys::Down, keys::Right, keys::Right, keys::AltIns, 'x', keys::Esc}));
    EXPECT_EQ(line(1, 1), pad("A"));
    EXPECT_EQ(line(1, 2), pad("  x"));
    EXPECT_EQ(line(1, 3), pad("Bb"));
    EXPECT_EQ(line(1, 4), pad("Cc"));
    EXPECT_EQ(line(1, 5), pad("D"));
    EXPECT_EQ(shownLine(3), pad("Bb"));
    EXPECT_EQ(shownLine(5), pad("D"));

    useRecords({letters});
    EXPECT_TRUE(edit({keys::Down, keys::Right, keys::Right, keys::AltDel, 'x', keys::Esc}));
    EXPECT_EQ(line(1, 1), pad("A"));
    EXPECT_EQ(line(1, 2), pad("xc"));
    EXPECT_EQ(line(1, 3), pad("D"));
    EXPECT_EQ(line(1, 4), pad("E"));
    EXPECT_EQ(line(1, 5), pad(""));
    EXPECT_EQ(shownLine(4), pad("E"));

    // On line 5 both blank the line and go to column 1; Ctrl+Y blanks any line.
    for (int key : {keys::AltIns, keys::AltDel}) {
        useRecords({letters});
        EXPECT_TRUE(edit({keys::Down, keys::Down, keys::Down, keys::Down, keys::Right, key, 'z', keys::Esc}));
        EXPECT_EQ(line(1, 4), pad("D"));
        EXPECT_EQ(line(1, 5), pad("z"));
    }
    useRecords({letters});
    EXPECT_TRUE(edit({keys::Down, keys::Down, keys::CtrlY, keys::Esc}));
    EXPECT_EQ(line(1, 3), pad(""));
    EXPECT_EQ(shownLine(3), pad(""));
}

TEST_F(EditModeTest, PagingKeepsLineAndColumn) {
    std::vector<Record> records;
    for (int i = 1; i <= 8; ++i) records.push_back(card({"r" + std::to_string(i), "", "", "line four"}));
    useRecords(records, 7);
    std::vector<int> script{keys::Down, keys::Down, keys::Down};
    for (int i = 0; i < 9; ++i) script.push_back(keys::Right);
    script.push_back(keys::PgDn);
    script.push_back('Z');
    script.push_back(keys::Esc);
    EXPECT_TRUE(edit(script));
    EXPECT_EQ(s.currentRecord, 8);
    EXPECT_EQ(line(8, 4), pad("line fourZ"));
    EXPECT_EQ(line(7, 4), pad("line four"));
    EXPECT_EQ(console.tones.size(), 1u);  // the record click
    EXPECT_EQ(console.alertTones(), 0);

    // PgUp goes back, same line and column.
    EXPECT_TRUE(edit({keys::Down, keys::Down, keys::Down, keys::PgUp, 'Y', keys::Esc}));
    EXPECT_EQ(s.currentRecord, 7);
    EXPECT_EQ(line(7, 4), pad("line four Y"));
}

TEST_F(EditModeTest, MovingAcrossRecordEnds) {
    useRecords({card({"one", "", "", "", "five"}), card({"two"})}, 1);
    // Up on line 1 of record 1: alert tone, stays; PgUp on record 1 too.
    EXPECT_TRUE(edit({keys::Up, 'a', keys::PgUp, keys::Esc}));
    EXPECT_EQ(s.currentRecord, 1);
    EXPECT_EQ(line(1, 1), pad("ane"));
    EXPECT_EQ(console.alertTones(), 2);

    // Up on line 1 of record 2 goes to line 5 of record 1.
    s.currentRecord = 2;
    showRecordScreen(s, s, s);
    s.editColumn = 1;
    EXPECT_TRUE(edit({keys::Up, 'F', keys::Esc}));
    EXPECT_EQ(s.currentRecord, 1);
    EXPECT_EQ(line(1, 5), pad("Five"));

    // Enter on line 5 goes to line 1 of the next record, at column 1.
    EXPECT_TRUE(edit({keys::Right, keys::Enter, keys::Enter, keys::Enter, keys::Enter, keys::Enter, 'T', keys::Esc}));
    EXPECT_EQ(s.currentRecord, 2);
    EXPECT_EQ(line(2, 1), pad("Two"));

    // Alt+D on line 5 stays on the record and goes to its line 1.
    EXPECT_TRUE(edit({keys::Down, keys::Down, keys::Down, keys::Down, keys::AltD, 'Q', keys::Esc}));
    EXPECT_EQ(s.currentRecord, 2);
    EXPECT_EQ(line(2, 5), pad("  06-06-93"));
    EXPECT_EQ(line(2, 1), pad("TQo"));
}

TEST_F(EditModeTest, PagingPastTheEndCreatesOneBlankRecord) {
    useRecords({card({"one"}), card({"two"})}, 2);
    EXPECT_TRUE(edit({keys::PgDn, keys::Esc}));
    EXPECT_EQ(s.recordCount, 3);
    EXPECT_EQ(s.currentRecord, 3);
    EXPECT_EQ(line(3, 3), pad(""));  // the marker was cleared on arrival
    EXPECT_EQ(s.records[3].noteLink(), kBlankNoteLink);
    EXPECT_EQ(s.records[4], Record{});

    // At the limit the step is refused and the record stays.
    s.recordCount = s.recordLimit;
    s.currentRecord = s.recordLimit;
    showRecordScreen(s, s, s);
    EXPECT_TRUE(edit({keys::PgDn, 'x', keys::Esc}));
    EXPECT_EQ(s.currentRecord, 1001);
    EXPECT_EQ(s.recordCount, 1001);
    EXPECT_EQ(text(23, 3, 19), "Max Records Reached");
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_EQ(line(1001, 1).substr(0, 1), "x");
    EXPECT_EQ(s.records[1002], Record{});
}

TEST_F(EditModeTest, DroppedKeysLeaveEditingWhereItWas) {
    useRecords({card({"abc"})});
    // F12 and Ctrl+A are dropped; Alt+L, Alt+C and Alt+A stay on the line and its column.
    std::vector<int> script{keys::End, keys::F12, 1, keys::AltL, keys::AltC, keys::AltA, 'd'};
    script.push_back(keys::Esc);
    EXPECT_TRUE(edit(script));
    EXPECT_EQ(line(1, 1), pad("abcd"));
}

TEST_F(EditModeTest, OutputBufferRestartsAtLineOneColumnOne) {
    useRecords({card({"A", "B", "C"})});
    s.recordCopyBuffer = {pad("one"), pad("two"), pad("three"), pad("four"), pad("five")};
    EXPECT_TRUE(edit({keys::Down, keys::Down, keys::End, 'x', keys::AltO, 'Q', keys::Esc}));
    EXPECT_EQ(line(1, 1), pad("Qne"));
    EXPECT_EQ(line(1, 3), pad("three"));  // the typed text of the line under the cursor is dropped
    EXPECT_EQ(shownLine(5), pad("five"));
}

TEST_F(EditModeTest, BufferRecordTakesTheEditedLineAsTheCursorFoundIt) {
    useRecords({card({"Ann", "Bob"}, {"memo"})});
    s.editColumn = 1;
    // Typed over on line 2, then Alt+B: the buffer has line 2 as it was, the card the typing.
    EXPECT_TRUE(editPressing({"Down", "X", "Alt+B", "Up", "Esc"}));
    EXPECT_EQ(s.recordCopyBuffer[1], pad("Bob"));
    EXPECT_EQ(line(1, 2), pad("Xob"));
    // After an edit-mode key the line counts as found again: Alt+L keeps the cursor on it.
    s.editColumn = 1;
    EXPECT_TRUE(editPressing({"Down", "Y", "Alt+L", "Alt+B", "Esc"}));
    EXPECT_EQ(s.recordCopyBuffer[1], pad("Yob"));
    // The same in the memo editor.
    EXPECT_TRUE(editPressing({"Alt+M", "Z", "Alt+B", "Esc", "Esc"}));
    EXPECT_EQ(s.recordCopyBuffer[0], pad("memo", kMemoWidth));
    EXPECT_EQ(std::string(s.records[1].memo(1)), pad("Zemo", kMemoWidth));
}

TEST_F(EditModeTest, LineValueMovesOnWithColumnOne) {
    useRecords({card({"2+3*4", "name"})});
    EXPECT_TRUE(edit({keys::End, keys::AltEquals, keys::End, '!', keys::Esc}));
    EXPECT_EQ(text(23, 3, 4), "= 20");
    EXPECT_EQ(line(1, 2), pad("name!"));
    EXPECT_EQ(line(1, 1), pad("2+3*4"));
}

TEST_F(EditModeTest, MemoEditorKeys) {
    useRecords({card({"A", "B", "C"}, {"m1", "m2", "m3", "m4"})});
    // Memo line 1: a; Down to 2: b; Up to 1; Up again goes on to 2; Ctrl+Y blanks 2;
    // Enter to 3, Down to 4, Down wraps to 1: c; F11 ends.
    std::vector<int> script{keys::Down, keys::Down, keys::Right, keys::AltM, 'a', keys::Down, 'b',
                            keys::Up, keys::Up, keys::CtrlY, keys::Enter, keys::Down, keys::Down, keys::Right, 'c'};
    EXPECT_FALSE(edit(script));
    // While the memo editor runs: the box, "EDIT" and no note hint.
    EXPECT_EQ(text(14, 74, 4), "EDIT");
    EXPECT_EQ(text(15, 69, 10), std::string(10, ' '));
    EXPECT_EQ(text(8, 2, 1), "\xDA");
    EXPECT_EQ(text(9, 3, 20), pad("ac", 20));
    EXPECT_EQ(attr(9, 3), 0x0F);
    EXPECT_EQ(text(10, 3, 20), pad("", 20));
    // The cursor waits in the memo field, after "ac".
    EXPECT_EQ(console.screen.cursorRow, 8);
    EXPECT_EQ(console.screen.cursorColumn, 4);
}

TEST_F(EditModeTest, MemoEditorReturnsToTheSameLineAtColumnOne) {
    useRecords({card({"A", "B", "Cc"}, {"m1", "m2", "m3", "m4"})});
    std::vector<int> script{keys::Down, keys::Down, keys::Right, keys::AltM, 'a', keys::Down, keys::Down,
                            keys::Down, 'd', keys::Down, keys::Up, keys::AltM, 'Z', keys::Esc};
    EXPECT_TRUE(edit(script));
    EXPECT_EQ(std::string(s.records[1].memo(1)), pad("a1", 20));
    EXPECT_EQ(std::string(s.records[1].memo(4)), pad("md", 20));
    EXPECT_EQ(line(1, 3), pad("Zc"));
    EXPECT_EQ(text(14, 74, 4), "EDIT");  // printed on leaving edit mode
    EXPECT_EQ(text(15, 69, 9), "[F5]\xF9NOTE");
    // The memo box was not shown before, so it is removed again.
    EXPECT_FALSE(s.memoVisible);
    for (int row = 8; row <= 13; ++row) EXPECT_EQ(text(row, 2, 22), std::string(22, ' '));
    EXPECT_EQ(attr(8, 2), 0x30);
}

TEST_F(EditModeTest, MemoInLineKeysUseTheMemoLines) {
    useRecords({card({"A", "B"}, {"m1", "m2", "m3", "m4"})});
    s.recordCopyBuffer = {pad("x1"), pad("x2"), pad("x3"), pad("x4"), pad("x5")};
    // Alt+B takes the four memo lines (and 20 spaces); Alt+O on a record line writes them back.
    EXPECT_TRUE(edit({keys::AltM, keys::AltB, keys::Esc, keys::AltO, keys::Esc}));
    EXPECT_EQ(line(1, 1), pad("m1"));
    EXPECT_EQ(line(1, 4), pad("m4"));
    EXPECT_EQ(line(1, 5), pad(""));

    // Alt+O in the memo editor restarts at memo line 1, column 1.
    s.recordCopyBuffer = {pad("b1"), pad("b2"), pad("b3"), pad("b4"), pad("b5")};
    EXPECT_TRUE(edit({keys::AltM, keys::Down, keys::AltO, 'Q', keys::Esc, keys::Esc}));
    EXPECT_EQ(std::string(s.records[1].memo(1)), pad("Q1", 20));
    EXPECT_EQ(std::string(s.records[1].memo(2)), pad("b2", 20));
}

TEST_F(EditModeTest, MemoLinesAreWorkedOutWithAltEquals) {
    useRecords({card({"A"}, {"12 x 3", "m2", "", ""})});
    // Alt+= shows the value and moves on to memo line 2 at column 1; Alt+A there puts it in.
    EXPECT_TRUE(edit({keys::AltM, keys::AltEquals, keys::AltA, keys::Esc, keys::Esc}));
    EXPECT_EQ(text(23, 3, 19), pad("= 36", 19));
    EXPECT_EQ(std::string(s.records[1].memo(1)), pad("12 x 3", 20));
    EXPECT_EQ(std::string(s.records[1].memo(2)), pad("36m2", 20));
}

TEST_F(EditModeTest, AltVShowsAndHidesTheMemoBox) {
    useRecords({card({"A"}, {"first memo", "", "", "last"})});
    EXPECT_FALSE(edit({keys::AltV}));
    EXPECT_TRUE(s.memoVisible);
    EXPECT_EQ(text(8, 2, 1), "\xDA");
    EXPECT_EQ(text(9, 3, 20), pad("first memo", 20));
    EXPECT_EQ(text(12, 3, 20), pad("last", 20));
    EXPECT_EQ(attr(9, 3), 0x70);

    // The memo editor leaves a visible box in place.
    EXPECT_FALSE(edit({keys::AltM, 'F', keys::Esc, keys::AltV}));
    EXPECT_FALSE(s.memoVisible);
    for (int row = 8; row <= 13; ++row) EXPECT_EQ(text(row, 2, 22), std::string(22, ' '));
    EXPECT_EQ(text(14, 74, 5), "MENU ");
    EXPECT_EQ(std::string(s.editRecord.memo(1)), pad("First memo", 20));
}

TEST_F(EditModeTest, HelpWindowTogglesAndClosesOnEsc) {
    useRecords({card({"A"})});
    const std::string before = row(5);
    EXPECT_TRUE(edit({keys::F1, keys::F1, keys::Esc}));
    EXPECT_FALSE(s.helpVisible);
    EXPECT_FALSE(windowOpen(s, 2));
    EXPECT_EQ(row(5), before);

    // Esc with the window open closes it before edit mode ends; the flag waits for the next entry.
    EXPECT_TRUE(edit({keys::F1, keys::Esc}));
    EXPECT_TRUE(s.helpVisible);
    EXPECT_FALSE(windowOpen(s, 2));
    EXPECT_EQ(row(5), before);

    EXPECT_FALSE(edit({keys::F1}));
    EXPECT_TRUE(windowOpen(s, 2));
}

TEST_F(EditModeTest, NoteWindowRunsInNoteLineMode) {
    useRecords({card({"A"})});
    s.dataFileName = "ADDRESS.QVR";
    EXPECT_FALSE(edit({keys::Right, keys::F5}));
    // The script ended inside the note window, whose lines show their column at the bottom.
    EXPECT_TRUE(windowOpen(s, 6));
    EXPECT_EQ(text(25, 78, 3), "  1");
}

}  // namespace
}  // namespace quorva

namespace quorva {
namespace {

using testkit::card;
using testkit::regionShows;
using testkit::SessionTest;

using EditModeProgramTest = SessionTest;

TEST_F(EditModeProgramTest, TypicalEditThroughTheMainLoop) {
    testkit::writeFile("quorva.dfl", "ADDRESS ");
    testkit::writeDataFile("ADDRESS.QVR", {card({"Smith"})});
    keys({keys::Esc});
    type("Jones");
    keys({keys::Enter});
    type("1 High St");
    keys({keys::PgDn});
    type("Brown");
    keys({keys::Esc});
    EXPECT_FALSE(runProgram());
    EXPECT_EQ(s.recordCount, 2);
    EXPECT_EQ(s.currentRecord, 2);
    EXPECT_EQ(std::string(s.records[1].line(1)), fitWidth("Jones", kLineWidth));
    EXPECT_EQ(std::string(s.records[1].line(2)), fitWidth("1 High St", kLineWidth));
    // PgDn kept line 2 and column 10.
    EXPECT_EQ(std::string(s.records[2].line(2)), fitWidth("         Brown", kLineWidth));
    EXPECT_EQ(std::string(s.records[2].line(3)), std::string(kLineWidth, ' '));
    EXPECT_EQ(text(9, 28, 14), "         Brown");
    EXPECT_EQ(text(15, 69, 10), " & SCROLL ");

    // Back in edit mode from the main menu: line 1 at the column the last stay ended on.
    keys({keys::Esc});
    type("!");
    keys({keys::Esc});
    EXPECT_FALSE(resume());
    EXPECT_EQ(std::string(s.records[2].line(1)), fitWidth("              !", kLineWidth));
}

TEST_F(EditModeProgramTest, TheRecordScreenWhileALineIsEdited) {
    testkit::writeFile("quorva.dfl", "ADDRESS ");
    testkit::writeDataFile("ADDRESS.QVR", {card({"Ann Archer", "12 Elm Road", "Leeds"}, {"Tennis Tue", "", "", "Cat"}),
                                           card({"Bob Baker", "3 Mill Lane"})});
    press({"Esc", "Down", "End", "Alt+V"});
    EXPECT_FALSE(runProgram());
    // Line 2 in bright white on black with the cursor after its text, the memo
    // box beside the card, the card before (none) and after it; the column
    // number in the panel on the right.
    EXPECT_TRUE(regionShows(console.screen, {1, 1, 64, 25}, R"(
  ▄▄▄▄                    │         │Quorva    1.2c│          ║
 ▄█████▄                  │         │              │          ║
▄███████▄                 │         │              │          ║
█████████                 │         └──────────────┘          ║
▐███████▌                 ╘═══════════════════════════════════╝
 ▀█████▀
  ▀▀▀▀                    ┌───────────────────────────────────╖
 ┌────────────────────╖   │Ann Archer                         ║▐
 │Tennis Tue          ║  →│12 Elm Road                        ║←
 │                    ║   │Leeds                              ║
 │                    ║  →│                                   ║←
 │Cat                 ║   │                                   ║
 ╘════════════════════╝   ╘═══════════════════════════════════╝
                                       ▐
 ┌───────────────────╖    ┌───────────────────────────────────╖
 │Quorva Version 1.2c║    │Bob Baker                          ║
 │                   ║    │3 Mill Lane                        ║
 │                   ║ ▐  │                                   ║
 │                   ║    │                                   ║
 │                   ║    │                                   ║
 │                   ║    ╘═══════════════════════════════════╝
 │                   ║
 │                   ║    ┌───────────────────────────────────╖
 ╘═══════════════════╝    │         ┌──────────────┐          ║
                          │         │Quorva    1.2c│          ║
)",
                            R"(
ccrrrrccccccccccccccccccccB..........BBBBBBBBBBBBBB............c
crrrrrrrccccccccccccccccccB....................................c
rrrrrrrrrcccccccccccccccccB....................................c
rrrrrrrrrcccccccccccccccccB....................................c
rrrrrrrrrcccccccccccccccccB....................................c
crrrrrrrcccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccrrrrccccccccccccccccccccBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB.c
cBBBBBBBBBBBBBBBBBBBBB.cccB....................................b
cB.....................cc<BWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.>
cB.....................cccB....................................g
cB.....................cc<B....................................>
cB.....................cccB....................................g
cB.....................cccB....................................g
cccccccccccccccccccccccccccccccccccccccbgggggggggggggggggggggggg
cBBBBBBBBBBBBBBBBBBBB.ccccBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB.g
cBBBBBBB..............ccccB....................................g
cB....................ccccB....................................g
cB....................cbggB....................................g
cB....................ggggB....................................g
cB....................ggggB....................................g
cB....................ggggB....................................g
cB....................gggggggggggggggggggggggggggggggggggggggggg
cB....................ggggBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB.g
gB....................ggggB....................................g
ggggggggggggggggggggggggggB..........BBBBBBBBBBBBBB............g
)",
                            {{0x70, '.'}, {0x7F, 'B'}, {0x0F, 'W'}, {0x3B, 'c'}, {0x4C, 'r'}, {0x19, 'b'},
                             {0x17, 'g'}, {0x3C, '<'}, {0x1E, '>'}, {0x3E, '<'}, {0x1C, '>'}}));
    EXPECT_TRUE(regionShows(console.screen, {66, 7, 79, 8}, R"(
│ Rec# of_#Cl#
│    1    2 12
)"));
    EXPECT_EQ(console.screen.cursorRow, 8);
    EXPECT_EQ(console.screen.cursorColumn, 38);
    EXPECT_TRUE(console.screen.cursorVisible);
}

// The program asked to end mid-edit finds what was typed where it is kept.
class EndingMidEditTest : public SessionTest {
protected:
    EndingMidEditTest() {
        testkit::writeFile("quorva.dfl", "ADDRESS ");
        testkit::writeDataFile("ADDRESS.QVR", {card({"Ann", "Street"}, {"memo"}, 10)});
        testkit::writeFile("ADDRESS.qvn", std::string(1617, ' '));
        console.endSignal = SIGHUP;
    }
};

TEST_F(EndingMidEditTest, TheCardHoldsTheLineTypedBeforeTheMemoEditor) {
    press({"Esc", "B", "Alt+M", "X"});
    EXPECT_TRUE(runProgram());
    EXPECT_EQ(s.records[1].line(1), fitWidth("Bnn", kLineWidth));
    EXPECT_EQ(s.records[1].memo(1), fitWidth("Xemo", kMemoWidth));
}

TEST_F(EndingMidEditTest, TheSessionHoldsTheNoteAsTyped) {
    press({"Esc", "F5", "Down", "N", "o", "t", "e"});
    EXPECT_TRUE(runProgram());
    EXPECT_EQ(s.noteLines[2], fitWidth("Note", kNoteLineWidth));
}

TEST_F(EditModeTest, DateOrBufferOnLineFiveClearsTheMarkerOfARecordReachedByPgUp) {
    // PgUp leaves a blank record's marker in place; Alt+D or Alt+B on line 5 clears it.
    for (std::string_view key : {"Alt+D", "Alt+B"}) {
        SCOPED_TRACE(key);
        useRecords({makeBlankRecord(), card({"B"})}, 2);
        s.editColumn = 1;
        EXPECT_TRUE(editPressing({"PgUp", "Down", "Down", "Down", "Down", key, "x", "Esc"}));
        EXPECT_EQ(s.currentRecord, 1);
        const std::string fifth = key == "Alt+D" ? "06-06-93" : "";
        EXPECT_EQ(screen(8, 12, 28, 62), "\nx\n\n\n\n" + fifth + "\n");
    }
}

TEST_F(EditModeTest, CtrlEndGoesToLineOneOfTheLastRecord) {
    useRecords({card({"one"}), card({"two"}), card({"three", "3"})}, 1);
    s.editColumn = 1;
    EXPECT_TRUE(editPressing({"Down", "Ctrl+End", "x", "Esc"}));
    EXPECT_EQ(s.currentRecord, 3);
    EXPECT_EQ(screen(8, 9, 28, 79), R"(
xhree                                      3    3  2
3                                   ←
)");
}

TEST_F(EditModeTest, NoteWindowReturnsToColumnOne) {
    useRecords({card({"abc"})});
    s.editColumn = 1;
    EXPECT_TRUE(editPressing({"Right", "Right", "F5", "F5", "x", "Esc"}));
    EXPECT_EQ(screen(8, 8, 28, 62), "\nxbc\n");
}

TEST_F(EditModeTest, MemoLinesUpAndDownAndTheMemoViewAfterwards) {
    useRecords({card({"A"}, {"m1", "m2", "m3", "m4"})});
    s.editColumn = 1;
    // Up from memo line 2 goes to line 1; Up on line 1 goes on to line 2, in the same column.
    EXPECT_TRUE(editPressing({"Alt+M", "Down", "Up", "x", "Up", "y", "Alt+M", "Esc"}));
    EXPECT_EQ(std::string(s.records[1].memo(1)), fitWidth("x1", kMemoWidth));
    EXPECT_EQ(std::string(s.records[1].memo(2)), fitWidth("my", kMemoWidth));

    // With the memo view on, the box stays on the screen when the memo editor closes.
    useRecords({card({"A"}, {"m1", "m2", "m3", "m4"})});
    EXPECT_TRUE(editPressing({"Alt+V", "Alt+M", "z", "F11", "Esc"}));
    EXPECT_EQ(screen(8, 13, 1, 24), R"(
 ┌────────────────────╖
 │z1                  ║
 │m2                  ║
 │m3                  ║
 │m4                  ║
 ╘════════════════════╝
)");
}

}  // namespace
}  // namespace quorva
