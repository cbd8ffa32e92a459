// Every kind of print job, sent by the real job code to a "pdf:" printer, then
// read back from the PDF: pages, and where the words stand. Positions are in
// points: a portrait laser page's logical page starts 18 points in (a
// landscape one 14.4), a dot-matrix form's column 0 too; lines are 12 points
// apart (6 lines per inch); a character is 6 points wide at 12 characters per
// inch and 7.2 at 10. A dot-matrix form's first line starts a line (a sixth
// of an inch) below its top edge, as a tractor feed's first print line.
#include <gtest/gtest.h>

#include <algorithm>

#include "pdf_support.h"
#include "print/note_print.h"
#include "print_support.h"

namespace quorva {
namespace {

using namespace testkit;

constexpr double kPortraitLeft = 18;
constexpr double kLandscapeLeft = 14.4;
constexpr double kLine = 12;
constexpr double kElite = 6;  // 12 characters per inch
constexpr double kPica = 7.2;  // 10 characters per inch
constexpr double kDotMatrixFirstLine = kLine + 9;  // the base line 3/4 of a line down

// The base lines of the words that start at `x`, top to bottom, and their texts.
std::vector<double> baselinesAt(const PdfPage& page, double x) {
    std::vector<double> lines;
    for (const PdfWord& word : page.wordsAt(x)) lines.push_back(word.baseline());
    std::sort(lines.begin(), lines.end());
    return lines;
}

// `count` lines starting at `first`, `pitch` apart.
void expectLines(const std::vector<double>& lines, double first, double pitch, std::size_t count,
                 const std::string& what) {
    ASSERT_GE(lines.size(), count) << what;
    for (std::size_t i = 0; i < count; ++i) EXPECT_NEAR(lines[i], first + pitch * static_cast<double>(i), 0.05) << what << " line " << i;
}

int countWords(const PdfPage& page, const std::string& text) {
    return static_cast<int>(std::count_if(page.words.begin(), page.words.end(),
                                          [&](const PdfWord& w) { return w.text == text; }));
}

class RenderJobsTest : public PrintTest {
protected:
    RenderJobsTest() { s.printerTarget = "pdf:" + pdfPath(); }
    std::string pdfPath() const { return dir.path() + "/job.pdf"; }

    // Runs a Print Menu item (answering the paper prompt) and reads its PDF.
    std::vector<PdfPage> print(int item, const std::string& copies = "") {
        std::remove(pdfPath().c_str());
        console.script.clear();
        closeWindow(s, 1);
        closeWindow(s, 3);
        if (!copies.empty()) {
            type(copies);
            keys({keys::Enter});
        }
        keys({keys::Enter});
        EXPECT_TRUE(runJob(item));
        EXPECT_EQ(console.alertTones(), 0) << "item " << item;
        return pdfPages(pdfPath());
    }
};

TEST_F(RenderJobsTest, EnvelopesAndDepositForm) {
    addRecords(1);
    s.printAllLines = true;
    {
        SCOPED_TRACE("laser envelope: landscape letter, lines 3400 decipoints in from row 25");
        const auto pages = print(1);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].width, 792);
        EXPECT_EQ(pages[0].height, 612);
        // Top margin one line (120 decipoints), row 25, the base line 3/4 of a line down.
        expectLines(baselinesAt(pages[0], kLandscapeLeft + 340), 12 + 25 * kLine + 9, kLine, 5, "envelope");
        EXPECT_EQ(pages[0].wordsAt(kLandscapeLeft + 340)[0].text, "Name");
    }
    {
        SCOPED_TRACE("dot-matrix envelope: 39 blanks at 10 characters per inch");
        const auto pages = print(12);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].height, 792);
        expectLines(baselinesAt(pages[0], kPortraitLeft + 39 * kPica), kDotMatrixFirstLine, kLine, 5,
                    "dot-matrix envelope");
    }
    {
        SCOPED_TRACE("deposit: 29 blanks at 12 characters per inch, after row 0.5 and a line end");
        const auto pages = print(3);
        ASSERT_EQ(pages.size(), 1u);
        expectLines(baselinesAt(pages[0], kPortraitLeft + 29 * kElite), 12 + 6 + 9 + kLine, kLine, 5, "deposit");
    }
}

TEST_F(RenderJobsTest, ThisLabelAndAllLabelsPrintTheirRowsOnTheSameLabels) {
    struct Case {
        int thisLabel, allLabels;
        double left;       // the left margin column
        double firstLine;  // the top margin (half an inch) plus the label top
        int rows;
    } cases[] = {
        {6, 7, kPortraitLeft + 2 * kElite, 36 + 12.5, 10},
        {9, 10, kPortraitLeft + 1 * kElite, 36 + 46.8, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("items " + std::to_string(c.thisLabel) + " and " + std::to_string(c.allLabels));
        addRecords(3 * c.rows);  // a full sheet for All Labels
        const auto thisSheet = print(c.thisLabel);
        const auto allSheet = print(c.allLabels);
        ASSERT_EQ(thisSheet.size(), 1u);
        ASSERT_EQ(allSheet.size(), 1u);
        EXPECT_EQ(countWords(thisSheet[0], "Name"), 3 * c.rows);
        // The second and third label start 2100 and 4100 decipoints in. Each
        // row's five lines, then an empty one: the rows are an inch apart.
        for (double x : {c.left, kPortraitLeft + 210, kPortraitLeft + 410}) {
            const auto lines = baselinesAt(thisSheet[0], x);
            ASSERT_EQ(lines.size(), static_cast<std::size_t>(5 * c.rows)) << x;
            for (int row = 0; row < c.rows; ++row)
                expectLines({lines.begin() + 5 * row, lines.end()}, c.firstLine + 6 * kLine * row, kLine, 5,
                            "row " + std::to_string(row + 1) + " at " + std::to_string(x));
            const auto allLines = baselinesAt(allSheet[0], x);
            ASSERT_EQ(allLines.size(), lines.size()) << x;
            for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_NEAR(allLines[i], lines[i], 0.05) << x << " line " << i;
        }
    }
}

TEST_F(RenderJobsTest, AllLabelsPutsThirtyOnASheetAndTheNextOnANewOne) {
    addRecords(31);
    {
        SCOPED_TRACE("laser label stock, 31 records");
        const auto pages = print(7);
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(countWords(pages[0], "Name"), 30);
        // Rows six lines apart, three labels across.
        for (double x : {kPortraitLeft + 2 * kElite, kPortraitLeft + 210, kPortraitLeft + 410}) {
            std::vector<double> names;
            for (const PdfWord& word : pages[0].wordsAt(x))
                if (word.text == "Name") names.push_back(word.baseline());
            std::sort(names.begin(), names.end());
            expectLines(names, 48.5, 6 * kLine, 10, "label rows");
        }
        ASSERT_EQ(countWords(pages[1], "Name"), 1);
        const PdfWord* number = pages[1].find("31");
        ASSERT_NE(number, nullptr);
        EXPECT_NEAR(number->xMin, kPortraitLeft + 2 * kElite + 5 * kElite, 0.05);
        EXPECT_NEAR(number->baseline(), 48.5, 0.05);
    }
    {
        SCOPED_TRACE("copying-machine stock, 28 records: 27 and a form feed, then one");
        s.recordCount = 28;
        s.records[29] = Record{};  // the slots after the last record print as they stand: zero bytes
        s.records[30] = Record{};
        const auto pages = print(10);
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(countWords(pages[0], "Name"), 27);
        EXPECT_EQ(countWords(pages[1], "Name"), 1);
        EXPECT_NE(pages[1].find("28"), nullptr);
    }
}

TEST_F(RenderJobsTest, DotMatrixLabelsRunOnContinuousForms) {
    addRecords(12);
    {
        const auto pages = print(13, "2");
        ASSERT_EQ(pages.size(), 1u);
        const auto lines = baselinesAt(pages[0], kPortraitLeft);
        ASSERT_EQ(lines.size(), 10u);
        expectLines(lines, kDotMatrixFirstLine, kLine, 5, "first label");
        expectLines({lines.begin() + 5, lines.end()}, kDotMatrixFirstLine + 6 * kLine, kLine, 5,
                    "second label, after an empty line");
        EXPECT_EQ(countWords(pages[0], "Name"), 2);
    }
    {
        // Eleven labels of six lines fill a 66-line form; the twelfth is on the next.
        const auto pages = print(14, "1");
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(countWords(pages[0], "Name"), 11);
        ASSERT_EQ(countWords(pages[1], "Name"), 1);
        EXPECT_NEAR(pages[1].find("Name")->baseline(), kDotMatrixFirstLine, 0.05);
    }
}

TEST_F(RenderJobsTest, PhoneListOnBothPrinters) {
    addRecords(60);
    struct Case {
        int item;
        double firstLine;
    } cases[] = {{4, 45}, {16, kDotMatrixFirstLine}};
    for (const Case& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item));
        const auto pages = print(c.item);
        ASSERT_EQ(pages.size(), 1u);
        const PdfWord* title = pages[0].find("Quorva");
        ASSERT_NE(title, nullptr);
        EXPECT_NEAR(title->xMin, kPortraitLeft + 20 * kElite, 0.05);
        EXPECT_NEAR(title->baseline(), c.firstLine, 0.05);
        // Left entries after the title and an empty line; the right half 47 characters in.
        expectLines(baselinesAt(pages[0], kPortraitLeft), c.firstLine + 2 * kLine, kLine, 55, "left entries");
        expectLines(baselinesAt(pages[0], kPortraitLeft + 47 * kElite), c.firstLine + 2 * kLine, kLine, 5,
                    "right entries");
    }
}

TEST_F(RenderJobsTest, ListingPagesOnBothPrinters) {
    addRecords(15);
    struct Case {
        int item;
        double left;  // the laser listing sets the left margin at column 1
        double firstLine;
    } cases[] = {{2, kPortraitLeft + kElite, 45}, {15, kPortraitLeft, kDotMatrixFirstLine}};
    for (const Case& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item));
        const auto pages = print(c.item);
        ASSERT_EQ(pages.size(), 2u);
        for (const PdfPage& page : pages) {
            const PdfWord* header = page.find("Contents");
            ASSERT_NE(header, nullptr);
            EXPECT_NEAR(header->xMin, c.left + 4 * kElite, 0.05);
            EXPECT_NEAR(header->baseline(), c.firstLine, 0.05);
        }
        // Records in blocks of four lines under a three-line header.
        std::vector<double> names;
        for (const PdfWord& word : pages[0].wordsAt(c.left + 4 * kElite))
            if (word.text == "Name") names.push_back(word.baseline());
        std::sort(names.begin(), names.end());
        expectLines(names, c.firstLine + 3 * kLine, 4 * kLine, 14, "record blocks");
        EXPECT_EQ(baselinesAt(pages[0], c.left + (4 + 38) * kElite).size(), 28u) << "lines 4 and 5 beside 1 and 2";
        EXPECT_EQ(countWords(pages[1], "Name"), 1);
        EXPECT_NE(pages[1].find("End"), nullptr);
    }
}

TEST_F(RenderJobsTest, NoteOnBothPrinters) {
    addRecords(1);
    for (int n = 1; n <= kNoteLineCount; ++n)
        s.noteLines[static_cast<std::size_t>(n)] = fitWidth("Note " + std::to_string(n), 75);
    struct Case {
        bool laser;
        double left;       // the left margin: column 1 on the laser
        double firstLine;  // the first line of text
        double noteIndent;
    } cases[] = {{true, kPortraitLeft + kElite, 45, 9}, {false, kPortraitLeft, kDotMatrixFirstLine, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.laser ? "laser" : "dot matrix");
        std::remove(pdfPath().c_str());
        console.script.clear();
        closeWindow(s, 3);
        keys({keys::Enter});
        if (c.laser) laserSetUp(s, s, kPortraitPage);
        readyPrinter(s, Paper::Forms);
        printNote(s, s, s.editRecord, s, c.laser ? PrinterKind::Laser : PrinterKind::DotMatrix);
        const auto pages = pdfPages(pdfPath());
        ASSERT_EQ(pages.size(), 1u);
        const auto indented = baselinesAt(pages[0], c.left + 9 * kElite);
        ASSERT_GE(indented.size(), 9u);
        expectLines(indented, c.firstLine + 4 * kLine, kLine, 5, "record lines");
        expectLines({indented.begin() + 5, indented.end()}, c.firstLine + 11 * kLine, kLine, 4,
                    "memo lines, after two empty lines");
        std::vector<double> notes;
        for (const PdfWord& word : pages[0].wordsAt(c.left + c.noteIndent * kElite))
            if (word.text == "Note") notes.push_back(word.baseline());
        std::sort(notes.begin(), notes.end());
        EXPECT_EQ(notes.size(), 21u);
        expectLines(notes, c.firstLine + 18 * kLine, kLine, 21, "note lines");
    }
}

}  // namespace
}  // namespace quorva
