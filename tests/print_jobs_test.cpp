/*
 * Checks the exact bytes that the address, note and label jobs send, comparing printerBytes with
 * strings built from the record lines. Fixtures add records with addRecords and read lines back
 * with L or lineOf. Each case removes printer.out and closes window 3, so bytes and prompts from
 * an earlier case do not carry over. printAllLines switches between all five lines and the first
 * three. The label tests also check the label geometry the jobs leave in s and how a copies answer
 * is turned into a number.
 */
#include <gtest/gtest.h>

#include "print/labels.h"
#include "print/note_print.h"
#include "print_support.h"

namespace quorva {
namespace {

using namespace testkit;

class PrintJobsTest : public PrintTest {
protected:
    PrintJobsTest() {
        addRecords(1);
        s.editRecord.setLine(4, "");  // an empty line still prints its 35 blanks
    }
    // Copies an edit record line into a std::string so it can be joined into the expected bytes.
    std::string L(int n) const { return std::string(s.editRecord.line(n)); }
};

TEST_F(PrintJobsTest, AddressJobsSendExactBytes) {
    // Each line of the item 1 envelope is preceded by this sequence; b29 and b39 are the blanks
    // before each line of items 3 and 12.
    const std::string at = ESC + "&a3400H";
    const std::string b29(29, ' '), b39(39, ' ');
    struct Case {
        int item;
        bool allLines;
        std::string expected;
    } cases[] = {
        {1, true,
         laserSetUpBytes(2, 1, 0) + ESC + "&l1e0L" + ESC + "&a0c0R" + ESC + "&a25R" + at + L(1) + CRLF + at + L(2) +
             CRLF + at + L(3) + CRLF + at + L(4) + CRLF + at + L(5) + CRLF + ESC + "E"},
        {1, false,
         laserSetUpBytes(2, 1, 0) + ESC + "&l1e0L" + ESC + "&a0c0R" + ESC + "&a25R" + at + L(1) + CRLF + at + L(2) +
             CRLF + at + L(3) + CRLF + CRLF + at + CRLF + ESC + "E"},
        {3, true,
         portraitSetUp() + ESC + "&l1E" + ESC + "&a.5R" + CRLF + b29 + L(1) + CRLF + b29 + L(2) + CRLF + b29 + L(3) +
             CRLF + b29 + L(4) + CRLF + b29 + L(5) + CRLF + ESC + "E"},
        {3, false,
         portraitSetUp() + ESC + "&l1E" + ESC + "&a.5R" + CRLF + b29 + L(1) + CRLF + b29 + L(2) + CRLF + b29 + L(3) +
             CRLF + CRLF + CRLF + ESC + "E"},
        {12, false, b39 + L(1) + CRLF + b39 + L(2) + CRLF + b39 + L(3) + CRLF + CRLF + CRLF + FF},
        {12, true, b39 + L(1) + CRLF + b39 + L(2) + CRLF + b39 + L(3) + CRLF + b39 + L(4) + CRLF + b39 + L(5) + CRLF + FF},
    };
    for (const Case& c : cases) {
        // Removing the output file makes printerBytes return only this case's bytes.
        std::remove((dir.path() + "/printer.out").c_str());
        closeWindow(s, 3);
        s.printAllLines = c.allLines;
        keys({keys::Enter});
        ASSERT_TRUE(runJob(c.item));
        EXPECT_EQ(printerBytes(), c.expected) << "item " << c.item << " all lines " << c.allLines;
        EXPECT_EQ(console.alertTones(), 0);
    }
}

TEST_F(PrintJobsTest, NotePrintsRecordMemosAndTwentyOneLines) {
    s.editRecord.setMemo(2, "due 6/6");
    for (int n = 1; n <= kNoteLineCount; ++n) s.noteLines[static_cast<std::size_t>(n)] = fitWidth("", 75);
    s.noteLines[1] = fitWidth("First note line", 75);
    s.printAllLines = false;  // the note prints all five lines regardless
    // Expected layout: the start bytes, then four line ends. Then the five record lines indented
    // by nine, two line ends, the four memos, three line ends, every note line indented by
    // noteIndent, and a form feed. Laser and dot-matrix differ only in the start bytes and the
    // indent, 9 against 4.
    auto expected = [&](const std::string& start, int noteIndent) {
        std::string bytes = start + CRLF + CRLF + CRLF + CRLF;
        for (int n = 1; n <= 5; ++n) bytes += std::string(9, ' ') + L(n) + CRLF;
        bytes += CRLF + CRLF;
        for (int m = 1; m <= 4; ++m) bytes += std::string(9, ' ') + std::string(s.editRecord.memo(m)) + CRLF;
        bytes += CRLF + CRLF + CRLF;
        for (int n = 1; n <= kNoteLineCount; ++n)
            bytes += std::string(static_cast<std::size_t>(noteIndent), ' ') + s.noteLines[static_cast<std::size_t>(n)] + CRLF;
        return bytes + FF;
    };

    printNote(s, s, s.editRecord, s, PrinterKind::Laser);
    EXPECT_EQ(printerBytes(), expected(ESC + "&a1l&a255M", 9));

    std::remove((dir.path() + "/printer.out").c_str());
    printNote(s, s, s.editRecord, s, PrinterKind::DotMatrix);
    EXPECT_EQ(printerBytes(), expected(ESC + ":", 4));
}

TEST_F(PrintJobsTest, LaserNoteAfterSetUpIsOneJob) {
    // The Note Menu's order: set-up, paper prompt, note; the set-up bytes lead the same stream.
    for (int n = 1; n <= kNoteLineCount; ++n) s.noteLines[static_cast<std::size_t>(n)] = fitWidth("", 75);
    // The cat command keeps writing into printer.out for as long as the stream is open, so set-up,
    // prompt and note can be checked as one job.
    s.printerTarget = "|cat > '" + dir.path() + "/printer.out'";
    keys({keys::Enter});
    laserSetUp(s, s, kPortraitPage);
    readyPrinter(s, Paper::Forms);
    printNote(s, s, s.editRecord, s, PrinterKind::Laser);
    const std::string bytes = printerBytes();
    // 11 is the length of ESC plus "&a1l&a255M", which must follow the set-up bytes directly.
    EXPECT_EQ(bytes.substr(0, portraitSetUp().size() + 11), portraitSetUp() + ESC + "&a1l&a255M");
    EXPECT_EQ(bytes.back(), '\x0C');
    // Printing the note closes the printer, which ends the job.
    EXPECT_FALSE(s.printer.isOpen());
}

class LabelTest : public PrintTest {};

TEST_F(LabelTest, ThisLabelOnLaserStock) {
    addRecords(1);
    keys({keys::Enter});
    ASSERT_TRUE(runJob(6));
    const std::string bytes = printerBytes();
    // On laser stock, This Label cuts each line to 29 characters.
    auto t = [&](int n) { return std::string(s.editRecord.line(n).substr(0, 29)); };
    // One sheet row: the same text three times across, with two horizontal positions between the
    // copies.
    auto row = [&](const std::string& text) { return text + ESC + "&a2100H" + text + ESC + "&a4100H" + text; };
    std::string sheet = portraitSetUp() + ESC + "&a 2 L" + ESC + "&a 125 V";
    // Ten rows of three copies of the one label fill the sheet.
    for (int labelRow = 1; labelRow <= 10; ++labelRow) {
        for (int n = 1; n <= 4; ++n) sheet += row(t(n)) + CRLF;
        sheet += row(t(5));
        if (labelRow < 10) sheet += CRLF + CRLF;  // rows six lines apart, as the stock's labels
    }
    sheet += ESC + "E";
    EXPECT_EQ(bytes, sheet);
    // The job leaves the stock's top, row count and column in s.
    EXPECT_EQ(s.labelTop, 125);
    EXPECT_EQ(s.labelRows, 10);
    EXPECT_EQ(s.labelColumn, 2);
}

TEST_F(LabelTest, ThisLabelOnCopyingStockWithThreeLines) {
    addRecords(1);
    s.printAllLines = false;
    keys({keys::Enter});
    ASSERT_TRUE(runJob(9));
    const std::string bytes = printerBytes();
    const std::string start = portraitSetUp() + ESC + "&a 1 L" + ESC + "&a 468 V";
    ASSERT_EQ(bytes.substr(0, start.size()), start);
    const std::string blankRow = std::string(29, ' ') + ESC + "&a2100H" + std::string(29, ' ') + ESC + "&a4100H" +
                                 std::string(29, ' ');
    // Nine rows, each ending with the two blank lines and the line end of a
    // row below 10; one more line end between rows, none after the last.
    EXPECT_EQ(countOf(bytes, blankRow + CRLF + blankRow + CRLF), 9);
    EXPECT_EQ(countOf(bytes, blankRow + CRLF + blankRow + CRLF + CRLF + "Name 1"), 8);
    // 27 is nine rows of three, so copying stock has nine rows, against ten on laser stock.
    EXPECT_EQ(countOf(bytes, "Name 1"), 27);
    // The last row ends with its blank line and the reset, with no gap after it.
    EXPECT_TRUE(bytes.ends_with(CRLF + blankRow + CRLF + ESC + "E"));
}

TEST_F(LabelTest, AllLabelsSheets) {
    // A sheet holds 30 labels on laser stock (10 rows of 3) and 27 on copying stock (9 of 3). The
    // sheet-end sequence appears once when the records fill a sheet exactly or run into a second
    // one. With 27 records, laser stock shows none.
    struct Case {
        int item, records;
        std::string sheetEnd;
        int sheetEnds;
    } cases[] = {
        {7, 30, ESC + "&a 125 v 2 C", 1},
        {10, 27, FF + ESC + "&a 468 v 1 C", 1},
        {10, 28, FF + ESC + "&a 468 v 1 C", 1},
        {7, 27, ESC + "&a 125 v 2 C", 0},
    };
    for (const Case& c : cases) {
        std::remove((dir.path() + "/printer.out").c_str());
        closeWindow(s, 3);
        addRecords(c.records);
        keys({keys::Enter});
        ASSERT_TRUE(runJob(c.item));
        const std::string bytes = printerBytes();
        EXPECT_EQ(countOf(bytes, c.sheetEnd), c.sheetEnds) << c.records;
        // Only copying stock (item 10) adds a form feed, one per sheet end.
        EXPECT_EQ(countOf(bytes, FF), c.item == 10 ? c.sheetEnds : 0) << c.records;
        // The trailing space keeps "Name 3" from matching inside "Name 30". One match means the
        // last record printed once.
        EXPECT_EQ(countOf(bytes, "Name " + std::to_string(c.records) + " "), 1) << c.records;
        EXPECT_EQ(bytes.substr(bytes.size() - 2), ESC + "E");
    }
}

TEST_F(LabelTest, AllLabelsLeaveSlotsPastTheLastRecordBlank) {
    addRecords(4);
    // Slots 5 and 6 still hold a record that was deleted or moved.
    s.records[5] = card({"Deleted Person", "Old Street"});
    s.records[6] = card({"Moved Away"});
    s.printAllLines = false;
    keys({keys::Enter});
    ASSERT_TRUE(runJob(7));
    const std::string w29(29, ' ');
    // The third column is cut to 35 characters, the first two to 29.
    auto line = [&](int k, int n, int width) { return lineOf(k, n).substr(0, static_cast<std::size_t>(width)); };
    auto rowLine = [&](int a, int n) {
        return line(a, n, 29) + ESC + "&a2100H" + line(a + 1, n, 29) + ESC + "&a4100H" + line(a + 2, n, 35) + CRLF;
    };
    std::string expected = portraitSetUp() + ESC + "&a 2 L" + ESC + "&a 125 V";
    for (int n = 1; n <= 3; ++n) expected += rowLine(1, n);
    expected += CRLF + CRLF + CRLF;
    for (int n = 1; n <= 3; ++n)
        expected += line(4, n, 29) + ESC + "&a2100H" + w29 + ESC + "&a4100H" + std::string(35, ' ') + CRLF;
    // The second row is not the sheet's tenth, so it keeps the line ends after it before the
    // reset.
    expected += CRLF + CRLF + CRLF + ESC + "E";
    EXPECT_EQ(printerBytes(), expected);
}

TEST_F(LabelTest, AllLabelsWithTheSoftFontUseFullLines) {
    addRecords(3);
    s.fontDownloaded = true;
    // 'y' and Enter choose the soft font, and the last Enter answers the paper prompt. Lines then
    // print whole, no longer cut to 29.
    keys({'y', keys::Enter, keys::Enter});
    ASSERT_TRUE(runJob(7));
    EXPECT_NE(printerBytes().find(lineOf(1, 1) + ESC + "&a2100H" + lineOf(2, 1) + ESC + "&a4100H" + lineOf(3, 1) + CRLF),
              std::string::npos);
}

TEST(LabelCopies, AnswerIsReadAsANumberRoundedHalfToEven) {
    struct Case {
        const char* answer;
        int copies;
    } cases[] = {{"2  ", 2}, {"2.5", 2}, {"1.5", 2}, {"3.5", 4}, {" 7 ", 7}, {"1 2", 12}, {"abc", 0},
                 {"   ", 0}, {"4x ", 4}, {".4 ", 0}, {"1E2", 100}, {"9E9", 32767}, {"-2 ", -2}};
    // Spaces are ignored inside the answer ("1 2" gives 12), and reading stops at the first other
    // character ("4x" gives 4). Halves round to even (2.5 gives 2, 3.5 gives 4). Exponents are
    // read, with 9E9 capped at 32767, and an answer with no digits gives 0.
    for (const Case& c : cases) EXPECT_EQ(labelCopiesFromAnswer(c.answer), c.copies) << c.answer;
}

TEST_F(LabelTest, DotMatrixCopiesPromptAndLabels) {
    addRecords(2);
    // No key is scripted, so the copies prompt waits. Item 14 asks "Of Each Label", item 13 "Of
    // This Label".
    EXPECT_FALSE(runJob(14));
    EXPECT_NE(row(17).find("(Of Each Label)"), std::string::npos);
    closeWindow(s, 1);
    EXPECT_FALSE(runJob(13));
    EXPECT_NE(row(17).find("(Of This Label)"), std::string::npos);
    EXPECT_EQ(text(18, 11, 47), "   How many labels would you like to print:    ");
    EXPECT_EQ(attr(18, 11), s.menuColour);

    // A dot-matrix label is its five lines, each with a line end, plus one empty line.
    auto label = [&](int k) {
        std::string bytes;
        for (int n = 1; n <= 5; ++n) bytes += lineOf(k, n) + CRLF;
        return bytes + CRLF;
    };
    struct Case {
        int item;
        std::string answer;
        std::string expected;
    } cases[] = {
        {13, "2", label(1) + label(1)},
        {13, "2.5", label(1) + label(1)},
        {13, "1.5", label(1) + label(1)},
        {13, "abc", ""},
        {14, "2", label(1) + label(1) + label(2) + label(2)},
    };
    for (const Case& c : cases) {
        std::remove((dir.path() + "/printer.out").c_str());
        console.script.clear();
        closeWindow(s, 1);
        closeWindow(s, 3);
        // All Labels moves the edit record through the records, so each case starts again from
        // record 1.
        s.editRecord = s.records[1];
        type(c.answer);
        keys({keys::Enter, keys::Enter});  // the answer, then the paper prompt
        ASSERT_TRUE(runJob(c.item)) << c.answer;
        EXPECT_EQ(printerBytes(), c.expected) << c.item << " " << c.answer;
        // After the answer the copies prompt (window 1) is closed, while window 3 stays open.
        EXPECT_FALSE(windowOpen(s, 1));
        EXPECT_TRUE(windowOpen(s, 3));
    }
}

}  // namespace
}  // namespace quorva
