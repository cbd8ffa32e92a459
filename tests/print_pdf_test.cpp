// The "pdf:PATH" printer: a PDF file per job, numbered without overwriting,
// soft fonts kept between jobs, and failures reported like a printer's.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "pdf_support.h"
#include "print/default_printer.h"
#include "print/font_download.h"
#include "print/pdf_file_name.h"
#include "print_support.h"

namespace quorva {
namespace {

using namespace testkit;

TEST(PdfFileNameTest, HomeAndJobNumbers) {
    EXPECT_EQ(pdfPrinterPath("pdf:~/q-%n.pdf"), "~/q-%n.pdf");
    EXPECT_EQ(pdfPrinterPath("|lpr -l"), std::nullopt);
    EXPECT_EQ(pdfPrinterPath("/dev/usb/lp0"), std::nullopt);
    EXPECT_EQ(withHome("~/q.pdf", "/home/ada"), "/home/ada/q.pdf");
    EXPECT_EQ(withHome("~/q.pdf", "/home/ada/"), "/home/ada/q.pdf");
    EXPECT_EQ(withHome("/tmp/~/q.pdf", "/home/ada"), "/tmp/~/q.pdf");
    EXPECT_EQ(withHome("~ada/q.pdf", "/home/ada"), "~ada/q.pdf");
    EXPECT_TRUE(numbersJobs("q-%n.pdf"));
    EXPECT_FALSE(numbersJobs("q-%d.pdf"));
    EXPECT_EQ(pathForJob("q-%n-%n.pdf", 12), "q-12-12.pdf");
    EXPECT_EQ(pathForJob("q.pdf", 3), "q.pdf");
}

TEST(PdfFileNameTest, NamesInTheHomeDirectoryAreShownFromIt) {
    EXPECT_EQ(withHomeShown("/home/ada/quorva-1.pdf", "/home/ada"), "~/quorva-1.pdf");
    EXPECT_EQ(withHomeShown("/home/ada/quorva-1.pdf", "/home/ada/"), "~/quorva-1.pdf");
    EXPECT_EQ(withHomeShown("/home/adam/q.pdf", "/home/ada"), "/home/adam/q.pdf");
    EXPECT_EQ(withHomeShown("/tmp/q.pdf", "/"), "/tmp/q.pdf");
    EXPECT_EQ(withHomeShown("/tmp/q.pdf", nullptr), "/tmp/q.pdf");
}

// Unset, QUORVA_PRINTER means the print spooler where lpr can be run, else a
// PDF file per job in the home directory.
TEST(DefaultPrinterTest, SpoolerWhereLprRunsElseAPdfInTheHomeDirectory) {
    ScratchDirectory dir;
    for (const char* folder : {"plain", "folder", "runs"}) mkdir(folder, 0700);
    writeFile("plain/lpr", "#!/bin/sh\n");  // not executable
    mkdir("folder/lpr", 0700);               // a directory, however searchable
    writeFile("runs/lpr", "#!/bin/sh\n");
    chmod("runs/lpr", 0700);
    const std::string here = dir.path() + "/";
    struct Case {
        std::string path;
        std::string_view printer;
    } cases[] = {
        {here + "plain:" + here + "folder", kHomePdfPrinter},
        {here + "plain:" + here + "runs", kSpoolerPrinter},
        {"/nonexistent::" + here + "folder", kHomePdfPrinter},  // the empty entry is the current directory
        {"", kHomePdfPrinter},
    };
    for (const Case& c : cases) EXPECT_EQ(defaultPrinterTarget(c.path.c_str()), c.printer) << c.path;
    chdir("runs");
    EXPECT_EQ(defaultPrinterTarget("/nonexistent:"), kSpoolerPrinter);
    chdir(dir.path().c_str());
}

class PdfPrinterTest : public PrintTest {
protected:
    PdfPrinterTest() { addRecords(1); }
    // The dot-matrix envelope: a job with no questions but the paper prompt.
    void printEnvelope() {
        console.script.clear();
        closeWindow(s, 3);
        keys({keys::Enter});
        ASSERT_TRUE(runJob(12));
    }
};

TEST_F(PdfPrinterTest, NumberedJobsSkipFilesThatExist) {
    s.printerTarget = "pdf:" + dir.path() + "/q-%n.pdf";
    writeFile("q-2.pdf", "keep");
    for (int job = 0; job < 3; ++job) printEnvelope();
    EXPECT_EQ(readFile("q-2.pdf"), "keep");
    for (const char* name : {"q-1.pdf", "q-3.pdf", "q-4.pdf"}) EXPECT_EQ(pdfPages(dir.path() + "/" + name).size(), 1u) << name;
    EXPECT_EQ(readFile("q-5.pdf"), "");
    EXPECT_EQ(console.alertTones(), 0);
}

TEST_F(PdfPrinterTest, WithoutANumberEachJobReplacesTheFileAndHomeIsExpanded) {
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", dir.path().c_str(), 1);
    s.printerTarget = "pdf:~/preview.pdf";
    printEnvelope();
    s.editRecord.setLine(1, fitWidth("Changed Name", kLineWidth));
    printEnvelope();
    if (oldHome) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
    const auto pages = pdfPages(dir.path() + "/preview.pdf");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("Changed"), nullptr);
}

TEST_F(PdfPrinterTest, AFileThatCannotBeWrittenIsAPrinterProblem) {
    s.printerTarget = "pdf:" + dir.path() + "/no-such-directory/q.pdf";
    keys({keys::Enter, keys::Enter});  // the paper prompt, then the problem message
    ASSERT_TRUE(runJob(3));             // the laser set-up itself goes through
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_FALSE(s.printer.isOpen());
    // A job that met the problem leaves nothing behind for the next one.
    s.printerTarget = "pdf:" + dir.path() + "/q.pdf";
    printEnvelope();
    const auto pages = pdfPages(dir.path() + "/q.pdf");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].find("Contents"), nullptr);
}

// A 12-characters-per-inch bitmap font whose "A" is a 20-dot hollow square
// with a 3-dot frame, standing on the base line two dots right of the cursor.
std::string squareFont() {
    std::string descriptor(64, '\0');
    descriptor[1] = 64;    // descriptor size
    descriptor[3] = 2;     // PC-8 font type
    descriptor[7] = 20;    // base line
    descriptor[9] = 25;    // cell width
    descriptor[11] = 30;   // cell height
    descriptor[17] = 100;  // pitch in quarter dots: 25 dots
    std::string character = {4, 0, 14, 1, 0, 0, 0, 2, 0, 20, 0, 20, 0, 20, 0, 100};
    for (int row = 0; row < 20; ++row) {
        std::uint32_t bits = 0;
        for (int column = 0; column < 20; ++column)
            if (row < 3 || row >= 17 || column < 3 || column >= 17) bits |= 0x800000u >> column;
        character += static_cast<char>(bits >> 16);
        character += static_cast<char>(bits >> 8);
        character += static_cast<char>(bits);
    }
    return ESC + ")s64W" + descriptor + ESC + "*c65E" + ESC + "(s" + std::to_string(character.size()) + "W" + character;
}

TEST_F(PdfPrinterTest, ADownloadedSoftFontIsDrawnFromItsBitmaps) {
    s.printerTarget = "pdf:" + dir.path() + "/q-%n.pdf";
    writeFile("SQUARE.FNT", squareFont());
    s.fontFileName = "SQUARE.FNT";
    downloadFont(s, s);
    ASSERT_TRUE(s.fontDownloaded);
    EXPECT_EQ(readFile("q-1.pdf"), "") << "a download puts nothing on paper";

    s.editRecord.setLine(1, fitWidth("AA", kLineWidth));
    console.script.clear();
    type("Y");
    keys({keys::Enter, keys::Enter});  // the soft font, then the paper prompt
    ASSERT_TRUE(runJob(6));
    ASSERT_EQ(s.labelWidth, 35);
    const std::string pdf = dir.path() + "/q-1.pdf";
    const auto pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].words.empty()) << "the soft font's text is drawn as bitmaps";

    // At 300 dots per inch a dot is a pixel. The first label starts 300
    // decipoints (125 dots) in; its base line is 485 decipoints down.
    const GreyImage image = pageImage(pdf, 1, 300);
    ASSERT_EQ(image.width, 2550);
    const int top = 485 * 300 / 720 - 20;
    for (int left : {125 + 2, 125 + 2 + 25, 950 + 2, 1783 + 2}) {  // two glyphs; the second and third label
        SCOPED_TRACE(left);
        EXPECT_LT(image.at(left + 1, top + 10), 80) << "left side of the frame";
        EXPECT_LT(image.at(left + 10, top + 1), 80) << "top of the frame";
        EXPECT_GT(image.at(left + 10, top + 10), 200) << "inside the frame";
        EXPECT_GT(image.at(left + 10, top - 5), 200) << "above the glyph";
    }
    EXPECT_GT(image.at(125 + 2 + 50 + 10, top + 1), 200) << "the line has two glyphs only";
}

}  // namespace
}  // namespace quorva
