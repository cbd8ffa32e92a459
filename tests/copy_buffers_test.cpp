/*
 * Tests the editor's copy buffers: marking a line into the field buffer, buffering a card's five
 * lines or four memo lines into the record buffer, writing that buffer into another card's lines
 * or memo, and inserting a date at the cursor. The fixture fills the record buffer with blank
 * lines, puts two cards at slots 1 and 2 and loads card 1 into the edit record. Results are
 * checked in the session and on screen through text and attr; the last two tests drive the whole
 * program by keys.
 */
#include "editor/copy_buffers.h"

#include <string>

#include "testkit.h"

namespace quorva {
namespace {

using testkit::card;
using testkit::SessionTest;

// An output made before any buffering writes exactly these 35 spaces into each record line.
const std::string kBlankLine(35, ' ');

class CopyBuffersTest : public SessionTest {
protected:
    CopyBuffersTest() {
        s.recordCopyBuffer.fill(kBlankLine);  // as start-up leaves them
        s.records.reset(s.recordLimit);
        s.records[1] = card({"Ann Archer", "12 Elm Road", "Leeds", "LS1 4AB", "0113 555 0101"},
                            {"Tennis Tue", "Owes 12.50", "", "Cat: Tibbles"});
        s.records[2] = card({"Bob Baker", "3 Mill Lane"});
        s.recordCount = 2;
        s.editRecord = s.records[1];
    }
    std::string recordLine(int n) const { return std::string(s.editRecord.line(n)); }
    std::string memoLine(int m) const { return std::string(s.editRecord.memo(m)); }

    std::string line;  // the line being edited, as edit mode holds it
};

TEST_F(CopyBuffersTest, MarkLineShowsThePreview) {
    line = recordLine(1);
    // Only the field buffer changes; the line passed in stays as it was. 'Ann Archer' padded to 35
    // shows as its first 17 characters, the name and 7 spaces, then '..'.
    markLine(s, s, line);
    EXPECT_EQ(s.fieldCopyBuffer, recordLine(1));
    EXPECT_EQ(line, recordLine(1));
    EXPECT_EQ(text(22, 3, 19), "[COPY\x19" "FIELD  Alt-C]");
    EXPECT_EQ(text(23, 3, 19), "Ann Archer       ..");
    EXPECT_EQ(attr(22, 3), 0x7F);
    EXPECT_EQ(attr(22, 8), 0x70);  // the arrow
    EXPECT_EQ(attr(22, 9), 0x7F);
    EXPECT_EQ(attr(23, 3), 0x0F);
    EXPECT_EQ(attr(23, 21), 0x0F);

    // A memo line marked is 20 wide; a long marked line keeps its first 17 in the preview.
    line = "0123456789ABCDEFGHIJ";
    markLine(s, s, line);
    EXPECT_EQ(text(23, 3, 19), "0123456789ABCDEFG..");
}

TEST_F(CopyBuffersTest, BufferRecordAndOutputToAnotherRecord) {
    // The five lines fill buffer slots 0 to 4 in order, and the preview repeats them on rows 17 to
    // 21 under the header on row 16.
    bufferRecord(s, s, s.editRecord, CardPart::Lines);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(s.recordCopyBuffer[static_cast<std::size_t>(i - 1)], recordLine(i));
    EXPECT_EQ(text(16, 3, 19), "[COPY\x19" "RECORD Alt-O]");
    EXPECT_EQ(attr(16, 3), 0x7F);
    EXPECT_EQ(attr(16, 8), 0x70);
    EXPECT_EQ(attr(16, 9), 0x7F);
    EXPECT_EQ(text(17, 3, 19), "Ann Archer       ..");
    EXPECT_EQ(text(21, 3, 19), "0113 555 0101    ..");
    EXPECT_EQ(attr(21, 3), 0x70);

    s.currentRecord = 2;
    s.editRecord = s.records[2];
    s.editColumn = 9;
    // Record 2's five lines are replaced and redrawn at rows 8 to 12, column 28; the cursor column
    // goes from 9 back to 1.
    outputBuffer(s, s, CardPart::Lines);
    EXPECT_EQ(s.editRecord.line(1), s.records[1].line(1));
    EXPECT_EQ(s.editRecord.line(5), s.records[1].line(5));
    EXPECT_EQ(s.editRecord.memo(1), s.records[2].memo(1));  // the memo lines are not touched
    EXPECT_EQ(text(8, 28, 35), recordLine(1));
    EXPECT_EQ(text(12, 28, 35), recordLine(5));
    EXPECT_EQ(attr(8, 28), 0x70);
    EXPECT_EQ(s.editColumn, 1);
}

TEST_F(CopyBuffersTest, OutputBeforeAnyBufferBlanksTheRecord) {
    // Nothing was buffered, so card 1 loses all five lines to the start-up blanks.
    outputBuffer(s, s, CardPart::Lines);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(recordLine(i), kBlankLine);
        EXPECT_EQ(text(7 + i, 28, 35), kBlankLine);
    }
}

TEST_F(CopyBuffersTest, MemoBufferIntoRecordLinesAndBack) {
    bufferRecord(s, s, s.editRecord, CardPart::Memo);
    // There are only four memo lines, so the fifth slot gets 20 spaces, the memo width.
    EXPECT_EQ(s.recordCopyBuffer[4], std::string(20, ' '));
    EXPECT_EQ(text(17, 3, 19), "Tennis Tue       ..");
    EXPECT_EQ(text(21, 3, 19), std::string(17, ' ') + "..");

    s.editRecord = s.records[2];
    outputBuffer(s, s, CardPart::Lines);
    // Memo text is padded from 20 to 35: 'Tennis Tue' gains 25 spaces.
    EXPECT_EQ(recordLine(1), "Tennis Tue" + std::string(25, ' '));
    EXPECT_EQ(recordLine(4), "Cat: Tibbles" + std::string(23, ' '));
    EXPECT_EQ(recordLine(5), kBlankLine);

    // Record lines into the memo: their first 20 characters.
    s.editRecord = card({"A very long first line of an address", "Second"});
    bufferRecord(s, s, s.editRecord, CardPart::Lines);
    s.editRecord = s.records[1];
    outputBuffer(s, s, CardPart::Memo);
    // Each record line is cut to the 20-character memo width.
    EXPECT_EQ(memoLine(1), "A very long first li");
    EXPECT_EQ(memoLine(2), "Second              ");
    EXPECT_EQ(memoLine(4), std::string(20, ' '));
    EXPECT_EQ(text(9, 3, 20), "A very long first li");
    EXPECT_EQ(recordLine(1), "Ann Archer" + std::string(25, ' '));  // record lines stay
}

TEST_F(CopyBuffersTest, InsertDateAtTheCursor) {
    struct Case {
        int column;
        std::string line;
        std::string expected;
    };
    const std::string name = "Jonathan Smith" + std::string(21, ' ');
    // At column 0 or 1 the date and a space go in front; at a later column c a space, the date and
    // a space go in before character c. Column 5 splits 'Jonathan' after 'Jona'. The line grows
    // rather than being cut.
    const Case cases[] = {
        {1, kBlankLine, "06-06-93 " + kBlankLine},
        {0, "abc", "06-06-93 abc"},
        {5, name, "Jona 06-06-93 than Smith" + std::string(21, ' ')},
        {35, name, name.substr(0, 34) + " 06-06-93  "},
    };
    for (const Case& c : cases) {
        line = c.line;
        s.editColumn = c.column;
        insertDate(line, s.editColumn, s);
        EXPECT_EQ(line, c.expected) << c.column;
        EXPECT_EQ(s.editColumn, c.column);
    }

    s.fixedDate = CalendarDate{2005, 12, 31};
    line = "";
    s.editColumn = 1;
    insertDate(line, s.editColumn, s);
    EXPECT_EQ(line, "12-31-05 ");
}

TEST_F(SessionTest, CopyLineBlanksTheLineUntilALineIsMarked) {
    testkit::writeDataFile("ADDRESS.QVR", {testkit::card({"Ann Archer", "12 Elm Road"}), testkit::card({"Bob Baker"})});
    // Alt+C on record 1 before any Alt+L blanks its line 1; Alt+L on its line 2, Alt+C on record 2.
    press({"Esc", "Alt+C", "Down", "Alt+L", "PgDn", "Alt+C", "Esc"});
    runProgram();
    EXPECT_EQ(s.records[1].line(1), fitWidth("", 35));
    EXPECT_EQ(s.records[2].line(1), fitWidth("Bob Baker", 35));
    EXPECT_EQ(s.records[2].line(2), fitWidth("12 Elm Road", 35));
}

TEST_F(SessionTest, AddressCopiedToTheNextRecordInEditMode) {
    testkit::writeDataFile("ADDRESS.QVR", {testkit::card({"Ann Archer", "12 Elm Road", "Leeds"}),
                                           testkit::card({"Bob Baker", "3 Mill Lane"})});
    keys({keys::Esc, keys::AltB, keys::PgDn, keys::AltO});
    runProgram();

    EXPECT_EQ(s.currentRecord, 2);
    EXPECT_EQ(s.editRecord.line(1), fitWidth("Ann Archer", 35));
    EXPECT_EQ(s.editRecord.line(3), fitWidth("Leeds", 35));
    EXPECT_EQ(text(9, 28, 35), fitWidth("12 Elm Road", 35));
    EXPECT_EQ(text(17, 3, 19), "Ann Archer       ..");
}

}  // namespace
}  // namespace quorva
