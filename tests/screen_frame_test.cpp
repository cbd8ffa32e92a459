// The record screen: background, card strip, title boxes, arrows, status panel.
#include "editor/record_area.h"
#include "editor/screen_frame.h"
#include "shell/startup.h"
#include "window/screen_helpers.h"
#include "testkit.h"

namespace quorva {
namespace {

using namespace testkit;

// Each test writes or loads its cards, then draws the record screen with the current record set by
// hand, so no keys pass through the main loop.
class ScreenFrameTest : public SessionTest {
protected:
    // Writes `count` cards to ADDRESS.QVR, and every line carries its record's number, so a drawn
    // row tells which record and line it came from; with cards(5), record 2's second line reads
    // "Street 2".
    void cards(int count) {
        std::vector<Record> records;
        for (int k = 1; k <= count; ++k) {
            const std::string n = std::to_string(k);
            records.push_back(card({"Name " + n, "Street " + n, "Town " + n, "Phone " + n, "Memo " + n}));
        }
        writeDataFile("ADDRESS.QVR", records);
    }
    // Start-up, then the record screen of `record` as the main loop shows it (menu closed).
    void showRecord(int record) {
        // If start-up waits for a key that no test queued, ScriptEnd stops it, and the test goes
        // on with what start-up had already read.
        try {
            startUp(s, "");
        } catch (const ScriptEnd&) {
        }
        // currentRecord must be set before drawing, since the drawing reads it. The session is
        // passed for all three parameters of showRecordScreen.
        s.currentRecord = record;
        showRecordScreen(s, s, s);
    }
};

std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
// Card text as the screen holds it: text(row, 28, 35) is compared with line35(...), so the result
// must be exactly 35 characters.
std::string line35(const std::string& text) { return fitWidth(text, 35); }

// The title box's five lines as they appear at column 28.
const std::string kTitleTop = sp(9) + "\xDA" + std::string(14, '\xC4') + "\xBF" + sp(10);
// Each title constant is 35 characters, the width of a card line at column 28: 9 blanks, a
// 16-character box row (two sides around 14 cells) and 10 blanks, since 9 + 16 + 10 = 35.
const std::string kTitleName = sp(9) + "\xB3Quorva    1.2c\xB3" + sp(10);
const std::string kTitleInner = sp(9) + "\xB3" + sp(14) + "\xB3" + sp(10);
const std::string kTitleBottom = sp(9) + "\xC0" + std::string(14, '\xC4') + "\xD9" + sp(10);

// Record 3 of 5: its card takes rows 7 to 13 with the status panel to its right. Record 4's card
// starts at row 15, and record 5's starts at row 23, only partly on screen.
TEST_F(ScreenFrameTest, MiddleOfALongFile) {
    cards(5);
    showRecord(3);
    // Logo, previous record's lines 2-5 under the top card's sides, cyan to the right.
    EXPECT_EQ(row(1), "  \xDC\xDC\xDC\xDC" + sp(20) + "\xB3" + line35("Street 2") + "\xBA" + sp(17));
    EXPECT_EQ(row(4), std::string(9, '\xDB') + sp(17) + "\xB3" + line35("Memo 2") + "\xBA" + sp(16) + "\xDE");
    EXPECT_EQ(row(5), "\xDE" + std::string(7, '\xDB') + "\xDD" + sp(17) + "\xD4" + std::string(35, '\xCD') + "\xBC" +
                          sp(12) + "\xDE" + sp(4));
    EXPECT_EQ(row(7), "  \xDF\xDF\xDF\xDF" + sp(20) + "\xDA" + std::string(35, '\xC4') + "\xB7" + sp(2) +
                          "\xB3 Rec# of_#Cl#\xBA");
    // The counter fields read the current record, then the record count, each right-aligned in
    // five cells: "    3    5   ".
    EXPECT_EQ(row(8), sp(26) + "\xB3" + line35("Name 3") + "\xBA\xDE \xB3    3    5   \xBA");
    EXPECT_EQ(row(9), sp(25) + "\x1A\xB3" + line35("Street 3") + "\xBA\x1B \xB3  Drive\\Dir  \xBA");
    EXPECT_EQ(row(11), sp(25) + "\x1A\xB3" + line35("Phone 3") + "\xBA\x1B \xB3    File     \xBA");
    EXPECT_EQ(row(12), sp(26) + "\xB3" + line35("Memo 3") + "\xBA  \xB3 ADDRESS.QVR \xBA");
    EXPECT_EQ(row(14), sp(39) + "\xDE" + sp(25) + "\xB3 [ESC]\xF9" "EDIT  \xBA");
    EXPECT_EQ(row(15), " \xDA" + std::string(19, '\xC4') + "\xB7" + sp(4) + "\xDA" + std::string(35, '\xC4') +
                           "\xB7  \xB3  & SCROLL   \xBA");
    EXPECT_EQ(row(16), " \xB3Quorva Version 1.2c\xBA" + sp(4) + "\xB3" + line35("Name 4") + "\xBA  \xD4" +
                           std::string(13, '\xCD') + "\xBC");
    // Between record 4's card and record 5's the middle columns are blank, so row 22 holds only
    // the about box's sides.
    EXPECT_EQ(row(22), " \xB3" + sp(19) + "\xBA" + sp(58));
    EXPECT_EQ(row(23), " \xB3" + sp(19) + "\xBA" + sp(4) + "\xDA" + std::string(35, '\xC4') + "\xB7" + sp(17));
    EXPECT_EQ(row(24), " \xD4" + std::string(19, '\xCD') + "\xBC" + sp(4) + "\xB3" + line35("Name 5") + "\xBA" + sp(17));
    EXPECT_EQ(row(25), sp(26) + "\xB3" + line35("Street 5") + "\xBA" + sp(17));
}

// With a single record there are no neighbours, so title boxes fill the card spaces: rows 1 to 4
// show a box's lower four lines, rows 16 to 20 a whole box, and rows 24 and 25 its upper two.
TEST_F(ScreenFrameTest, TitleBoxesAroundASingleRecord) {
    cards(1);
    showRecord(1);
    EXPECT_EQ(text(1, 28, 35), kTitleName);
    EXPECT_EQ(text(2, 28, 35), kTitleInner);
    EXPECT_EQ(text(3, 28, 35), kTitleInner);
    EXPECT_EQ(text(4, 28, 35), kTitleBottom);
    EXPECT_EQ(text(16, 28, 35), kTitleTop);
    EXPECT_EQ(text(17, 28, 35), kTitleName);
    EXPECT_EQ(text(18, 28, 35), kTitleInner);
    EXPECT_EQ(text(19, 28, 35), kTitleInner);
    EXPECT_EQ(text(20, 28, 35), kTitleBottom);
    EXPECT_EQ(text(24, 28, 35), kTitleTop);
    EXPECT_EQ(text(25, 28, 35), kTitleName);
    EXPECT_EQ(text(8, 67, 13), "    1    1   ");
    // Only the name is bright.
    EXPECT_EQ(attr(1, 37), 0x70);
    EXPECT_EQ(attr(1, 38), 0x7F);
    EXPECT_EQ(attr(1, 51), 0x7F);
    EXPECT_EQ(attr(1, 52), 0x70);
    EXPECT_EQ(attr(16, 28), 0x70);
}

// Record 4 of 4 has no next card, so both lower card spaces begin with the title box.
TEST_F(ScreenFrameTest, LastRecordOfALongFile) {
    cards(4);
    showRecord(4);
    EXPECT_EQ(text(1, 28, 35), line35("Street 3"));
    EXPECT_EQ(text(4, 28, 35), line35("Memo 3"));
    EXPECT_EQ(text(8, 28, 35), line35("Name 4"));
    EXPECT_EQ(text(16, 28, 35), kTitleTop);
    EXPECT_EQ(text(17, 28, 35), kTitleName);
    EXPECT_EQ(text(24, 28, 35), kTitleTop);
    EXPECT_EQ(text(25, 28, 35), kTitleName);

    // One before the last: the next card holds a record, the second-next shows the title top.
    s.currentRecord = 3;
    showRecordScreen(s, s, s);
    EXPECT_EQ(text(16, 28, 35), line35("Name 4"));
    EXPECT_EQ(text(20, 28, 35), line35("Memo 4"));
    EXPECT_EQ(text(24, 28, 35), kTitleTop);
    EXPECT_EQ(text(25, 28, 35), kTitleName);
}

// Each entry probes one cell. The label names that cell when its attribute differs.
TEST_F(ScreenFrameTest, Colours) {
    cards(3);
    showRecord(2);
    const struct {
        int row, column;
        std::uint8_t attr;
        const char* what;
    } cells[] = {
        {1, 20, 0x3B, "cyan background"},     {8, 64, 0x19, "diagonal edge"},
        {24, 1, 0x17, "blue background"},     {10, 70, 0x70, "directory"},
        {4, 1, 0x4C, "logo"},                 {8, 27, 0x7F, "card's left edge"},
        {8, 63, 0x70, "card's right edge"},   {7, 27, 0x7F, "card's top edge"},
        {7, 63, 0x70, "card's top corner"},   {13, 27, 0x7F, "card's bottom corner"},
        {13, 40, 0x70, "card's bottom edge"}, {8, 28, 0x70, "record text"},
        {7, 68, 0x70, "Rec"},                 {7, 71, 0x70, "#"},
        {7, 72, 0x7F, " of_"},                {7, 77, 0x7F, "Cl"},
        {7, 79, 0x70, "#"},                   {9, 69, 0x7F, "Drive\\Dir"},
        {11, 71, 0x7F, "File"},               {13, 69, 0x7F, "Press"},
        {14, 68, 0x70, "[ESC]"},              {15, 69, 0x70, "& SCROLL"},
        {16, 3, 0x7F, "Quorva"},              {16, 10, 0x70, "Version"},
        {15, 2, 0x7F, "about box corner"},    {15, 22, 0x70, "about box corner"},
    };
    for (const auto& c : cells) EXPECT_EQ(attr(c.row, c.column), c.attr) << c.what;
}

// Drawing the same screen again swaps the two arrow attributes, and a third draw restores them. So
// some state survives between calls, and any test reading these cells must count its redraws.
TEST_F(ScreenFrameTest, CardArrowsSwapColoursOnEveryRedraw) {
    cards(3);
    showRecord(2);
    EXPECT_EQ(attr(9, 26), 0x3C);
    EXPECT_EQ(attr(11, 64), 0x1C);
    EXPECT_EQ(attr(11, 26), 0x3E);
    EXPECT_EQ(attr(9, 64), 0x1E);
    showRecordScreen(s, s, s);
    EXPECT_EQ(attr(9, 26), 0x3E);
    EXPECT_EQ(attr(11, 64), 0x1E);
    EXPECT_EQ(attr(11, 26), 0x3C);
    EXPECT_EQ(attr(9, 64), 0x1C);
    showRecordScreen(s, s, s);
    EXPECT_EQ(attr(9, 26), 0x3C);
}

TEST_F(ScreenFrameTest, NoteMarkFollowsTheTableEntry) {
    // The third argument of card is the record's note link: 10 for the second record, 0 for the
    // third, none given for the first.
    writeDataFile("ADDRESS.QVR", {card({"Plain"}), card({"With note"}, {}, 10), card({"Zero link"}, {}, 0)});
    showRecord(1);
    EXPECT_EQ(text(15, 79, 1), " ");
    s.currentRecord = 2;
    showRecordScreen(s, s, s);
    EXPECT_EQ(text(15, 79, 1), "\xA5");
    EXPECT_EQ(attr(15, 79), 0x7F);
    // The mark reads the table, not the working copy.
    s.currentRecord = 3;
    showRecordScreen(s, s, s);
    EXPECT_EQ(text(15, 79, 1), " ");
    s.editRecord.setNoteLink(12);
    // Only the record area is redrawn here, after nothing but the working copy's link changed.
    drawRecordArea(s, s, s);
    EXPECT_EQ(text(15, 79, 1), " ");
}

// The table is filled directly with 1001 cards, with no start-up. Four-digit numbers take four of
// the five cells: " 1001 1001   ", and for record 87, "   87 1001   ".
TEST_F(ScreenFrameTest, FourDigitCountersFillTheirFields) {
    s.records.reset(s.recordLimit);
    for (int k = 1; k <= 1001; ++k) s.records[k] = card({"Card " + std::to_string(k)});
    s.recordCount = 1001;
    s.currentRecord = 1001;
    showRecordScreen(s, s, s);
    EXPECT_EQ(text(8, 67, 13), " 1001 1001   ");
    s.currentRecord = 87;
    showRecordScreen(s, s, s);
    EXPECT_EQ(text(8, 67, 13), "   87 1001   ");
}

// Every cell is first set to 'x', so any cell the drawing touches shows up. With recordCount 0,
// only the current card and the counters change, and the counters read 1 of 0.
TEST_F(ScreenFrameTest, EmptyTableDrawsOnlyTheCurrentCard) {
    s.records.reset(s.recordLimit);
    s.recordCount = 0;
    s.currentRecord = 1;
    for (int r = 1; r <= 25; ++r) printAt(s, r, 1, std::string(80, 'x'));
    s.editRecord = card({"Only"});
    drawRecordArea(s, s, s);
    EXPECT_EQ(row(1), std::string(80, 'x'));
    EXPECT_EQ(text(9, 26, 1) + text(9, 64, 1) + text(11, 26, 1) + text(11, 64, 1), "xxxx");  // no arrows
    EXPECT_EQ(row(16), std::string(80, 'x'));
    EXPECT_EQ(row(24), std::string(80, 'x'));
    EXPECT_EQ(text(8, 28, 35), line35("Only"));
    EXPECT_EQ(text(8, 67, 13), "    1    0   ");
    EXPECT_EQ(text(15, 79, 1), " ");
}

// The memo panel's frame at columns 2 to 23 appears only once memoVisible is set and the frames
// are drawn again.
TEST_F(ScreenFrameTest, MemoPanelFrameOnlyWhileShown) {
    cards(1);
    showRecord(1);
    EXPECT_EQ(text(8, 2, 1), " ");
    s.memoVisible = true;
    drawCardFrames(s, s);
    EXPECT_EQ(text(8, 2, 22), "\xDA" + std::string(20, '\xC4') + "\xB7");
    EXPECT_EQ(text(13, 2, 22), "\xD4" + std::string(20, '\xCD') + "\xBC");
}

}  // namespace
}  // namespace quorva
