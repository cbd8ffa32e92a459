// The "pdf:PATH" printer: a PDF file per job, numbered without overwriting,
// soft fonts kept between jobs, and failures reported like a printer's.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "hostile_jobs.h"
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
    // Downloads `font`, kept in the file `name`, to a printer of numbered PDFs.
    void downloadToNumberedPdfs(const std::string& name, const std::string& font) {
        s.printerTarget = "pdf:" + dir.path() + "/q-%n.pdf";
        writeFile(name, font);
        s.fontFileName = name;
        downloadFont(s, s);
    }
    // This Label, in the downloaded soft font.
    bool printLabelInSoftFont() {
        console.script.clear();
        type("Y");
        keys({keys::Enter, keys::Enter});  // the soft font, then the paper prompt
        return runJob(6);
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

const std::string kProblem = "PRINTER PROBLEM/HIT ANY KEY/READY PRINTER THEN RESTART PRINT";

// A user printing to a PDF file whose name another user planted, or that
// names a device: the job is a printer problem and the node stays as it was.
// Numbered files pass over what stands at a number.
TEST_F(PdfPrinterTest, APdfFileNameThatIsNoRegularFileIsAPrinterProblem) {
    ASSERT_EQ(mkfifo((dir.path() + "/fifo.pdf").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir.path() + "/fifo.pdf", dir.path() + "/link.pdf");
    // A device node like /dev/null; only root can make one.
    const bool device = mknod((dir.path() + "/null.pdf").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    struct Case {
        const char* name;
        mode_t type;
    };
    std::vector<Case> cases = {{"fifo.pdf", S_IFIFO}, {"link.pdf", S_IFLNK}};
    if (device) cases.push_back({"null.pdf", S_IFCHR});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.printerTarget = "pdf:" + dir.path() + "/" + c.name;
        console.script.clear();
        console.tones.clear();
        closeWindow(s, 3);
        keys({keys::Enter, keys::Enter});  // the paper prompt, then the problem message
        ASSERT_TRUE(runJob(12));
        EXPECT_EQ(console.alertTones(), 1);
        EXPECT_EQ(windowText(22), fitWidth(kProblem, 61));
        struct stat info{};
        ASSERT_EQ(lstat((dir.path() + "/" + c.name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, c.type);
    }
    ASSERT_EQ(mkfifo((dir.path() + "/q-1.pdf").c_str(), 0600), 0);
    s.printerTarget = "pdf:" + dir.path() + "/q-%n.pdf";
    console.tones.clear();
    printEnvelope();
    EXPECT_EQ(console.alertTones(), 0);
    EXPECT_EQ(pdfPages(dir.path() + "/q-2.pdf").size(), 1u);
    EXPECT_TRUE(std::filesystem::is_fifo(dir.path() + "/q-1.pdf"));
}

// The PDF printer has a printer's bounds: a job past one is a printer problem,
// a font download past one the download's own error.
TEST_F(PdfPrinterTest, AJobPastThePrintersBoundsIsAPrinterProblem) {
    s.printerTarget = "pdf:" + dir.path() + "/q.pdf";
    render::JobLimits& limits = s.printer.pdf().limits;
    const render::JobLimits usual = limits;
    struct Case {
        const char* name;
        render::JobLimits limits;
    } cases[] = {
        {"size", {.largestJob = 100}},
        {"pages", {.mostPages = 0}},
        {"memory", {.mostMemory = 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        limits = c.limits;
        console.script.clear();
        console.tones.clear();
        closeWindow(s, 3);
        keys({keys::Enter, keys::Enter});
        ASSERT_TRUE(runJob(12));
        EXPECT_EQ(console.alertTones(), 1);
        EXPECT_EQ(windowText(22), fitWidth(kProblem, 61));
        EXPECT_FALSE(s.printer.isOpen());
        EXPECT_FALSE(std::filesystem::exists(dir.path() + "/q.pdf"));
    }
    limits.largestJob = 100;
    writeFile("LARGE.FNT", std::string(200, 'x'));
    s.fontFileName = "LARGE.FNT";
    console.script.clear();
    console.tones.clear();
    EXPECT_THROW(downloadFont(s, s), ScriptEnd);  // waiting for a key in the error box
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_EQ(text(18, 11, 66), fitWidth(" PRINTER PROBLEM/HIT ANY KEY/READY PRINTER THEN RESTART DOWNLOAD", 66));
    EXPECT_FALSE(s.fontDownloaded);
    closeWindow(s, 2);
    limits = usual;
    console.tones.clear();
    printEnvelope();
    EXPECT_EQ(console.alertTones(), 0);
    EXPECT_EQ(pdfPages(dir.path() + "/q.pdf").size(), 1u);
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
    downloadToNumberedPdfs("SQUARE.FNT", squareFont());
    ASSERT_TRUE(s.fontDownloaded);
    EXPECT_EQ(readFile("q-1.pdf"), "") << "a download puts nothing on paper";

    s.editRecord.setLine(1, fitWidth("AA", kLineWidth));
    ASSERT_TRUE(printLabelInSoftFont());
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

// A font file of 256 characters each claiming 4096 x 4096 dots and sending
// none (7.5 KB), downloaded and then printed with: drawn at once, in little
// memory, not as gigabytes of blank masks.
TEST_F(PdfPrinterTest, ASoftFontOfGiantEmptyCharactersIsDrawnWithinBounds) {
    downloadToNumberedPdfs("GIANT.FNT", emptyGiantGlyphsFont());
    ASSERT_TRUE(s.fontDownloaded);
    for (int n = 1; n <= kRecordLines; ++n) {  // 175 different characters
        std::string line;
        for (int column = 0; column < kLineWidth; ++column) line += static_cast<char>(33 + (n - 1) * kLineWidth + column);
        s.editRecord.setLine(n, line);
    }
    // The most memory this process has held: what the job adds to it is its own.
    const auto peakKilobytes = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };
    const long before = peakKilobytes();
    ASSERT_TRUE(printLabelInSoftFont());
    EXPECT_LT(peakKilobytes() - before, 256 * 1024);
    EXPECT_EQ(console.alertTones(), 0);
    EXPECT_EQ(pdfPages(dir.path() + "/q-1.pdf").size(), 1u);
}

}  // namespace
}  // namespace quorva
