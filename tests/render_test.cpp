// The renderer on its own: the escape-sequence grammar, what it skips, and
// input that is cut off or is no printer language at all.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "hostile_jobs.h"
#include "pdf_support.h"
#include "render/pcl_scanner.h"
#include "render/pdf_document.h"
#include "render/render_command.h"
#include "render/render_job.h"
#include "render/soft_font.h"
#include "testkit.h"

namespace quorva {
namespace {

using namespace render;

// Writes down what the scanner found, one word per event.
struct Recorder {
    std::vector<std::string> events;
    void data(unsigned char byte) { events.push_back(std::string(1, static_cast<char>(byte))); }
    void escape(char c) { events.push_back(std::string("esc ") + c); }
    void malformed() { events.push_back("bad"); }
    void command(const PclCommand& c) {
        std::string text = std::string(1, c.family) + (c.group ? std::string(1, c.group) : "") + c.letter + "=" +
                           std::to_string(c.value).substr(0, 5) + (c.relative ? " rel" : "");
        if (!c.data.empty()) text += " [" + std::string(c.data) + "]";
        events.push_back(text);
    }
};

std::vector<std::string> scan(const std::string& bytes) {
    Recorder recorder;
    scanPcl(bytes, recorder);
    return recorder.events;
}

TEST(PclScannerTest, SequencesAsTheJobsWriteThem) {
    struct Case {
        std::string bytes;
        std::vector<std::string> events;
    } cases[] = {
        {"\x1B" "E", {"esc E"}},
        {"\x1B(10U", {"(U=10.00"}},
        {"\x1B(3@", {"(@=3.000"}},
        {"\x1B&l 2 a 1 O", {"&lA=2.000", "&lO=1.000"}},  // blanks around the numbers
        {"\x1B&l1e0L", {"&lE=1.000", "&lL=0.000"}},
        {"\x1B&a.5R", {"&aR=0.500"}},
        {"\x1B(s16.67H", {"(sH=16.67"}},  // the compressed pitch, two decimals
        {"\x1B&a+12.5h-3V", {"&aH=12.50 rel", "&aV=-3.00 rel"}},
        {"\x1B&a1l&a255M", {"&aL=1.000", "&aM=255.0"}},  // the prefix repeated inside the sequence
        {"\x1B&a 125 v 2 C", {"&aV=125.0", "&aC=2.000"}},
        {"\x1B*c26D", {"*cD=26.00"}},
        {"\x1B)s3W\x1B\r\nx", {")sW=3.000 [\x1B\r\n]", "x"}},  // data bytes are not read as commands
        {"\x1B)s9W\x1B", {")sW=9.000 [\x1B]"}},                // data cut short by the end of input
        {"A\x1B", {"A", "bad"}},
        {"\x1B&l", {"bad"}},
        {"\x1B&l12", {"bad"}},
        {"\x1B&a5\rB", {"bad", "\r", "B"}},  // not a parameter: the byte is data again
        {"\x1B\x01" "C", {"bad", "\x01", "C"}},
        {"\x1B&a99999999999999999999H", {"&aH=10000"}},  // an absurd value is held at a bound
    };
    for (const Case& c : cases) EXPECT_EQ(scan(c.bytes), c.events) << c.bytes;
}

std::u32string allText(const RenderResult& result) {
    std::u32string text;
    for (const Page& page : result.pages)
        for (const TextRun& run : page.text) text += run.text;
    return text;
}

TEST(RenderTest, UnknownSequencesAreSkippedAndCountedNeverDrawn) {
    SoftFontStore fonts;
    const std::string job = "\x1B" "E" "\x1B&f1S" "\x1BY" "\x1B*r1A" "\x1B(s1P" "\x1B*b3WABC" "Hi" "\x1B%-12345X" "\x1B" "E";
    const RenderResult result = renderPcl(job, fonts);
    ASSERT_EQ(result.pages.size(), 1u);
    EXPECT_EQ(allText(result), U"Hi");
    EXPECT_EQ(result.skippedCommands, 6);
}

TEST(RenderTest, JobsAreToldApartByTheirCommands) {
    EXPECT_TRUE(isLaserJob("\x1B" "E\x1B(10U"));
    EXPECT_TRUE(isLaserJob("\x1B*c0F"));
    EXPECT_FALSE(isLaserJob("\x1B:text\r\n\x0C"));
    EXPECT_FALSE(isLaserJob("plain\r\n"));
    // The dot-matrix pitch command is drawn as nothing, and a form feed ends the page.
    SoftFontStore fonts;
    const RenderResult result = renderJob("\x1B:AB\x0C", fonts);
    ASSERT_EQ(result.pages.size(), 1u);
    ASSERT_EQ(result.pages[0].text.size(), 1u);
    EXPECT_EQ(result.pages[0].text[0].pitch, 60);
    EXPECT_EQ(result.skippedCommands, 0);
}

TEST(RenderTest, PcEightCodesAreDrawnAsOnScreen) {
    SoftFontStore fonts;
    const RenderResult result = renderPcl("\x1B" "E\x1B(10U\x82\xC4\x01\x1B" "E", fonts);
    EXPECT_EQ(allText(result), U"é─☺");
}

// A laser job as the label sheet sends it, cut off after every byte: never a
// crash, and never more than the whole job's pages.
TEST(RenderTest, AJobCutOffAnywhere) {
    std::string job = "\x1B" "E\x1B(10U\x1B&l1E\x1B&l 2 a 0 O\x1B&k 4 S\x1B&a 2 L\x1B&a 125 V";
    for (int row = 0; row < 3; ++row) job += "Name 1\x1B&a2100HName 1\x1B&a4100HName 1\r\n";
    job += "\x1B)s64W" + std::string(64, '\0') + "\x1B*c65E\x1B(s20W" + std::string(20, '\x04') + "\x1B" "E";
    SoftFontStore fonts;
    for (std::size_t length = 0; length <= job.size(); ++length) {
        const RenderResult result = renderPcl(job.substr(0, length), fonts);
        EXPECT_LE(result.pages.size(), 1u) << length;
    }
    EXPECT_EQ(renderPcl(job.substr(0, job.size() - 2), fonts).pages.size(), 1u) << "the page is kept without its reset";
}

// A megabyte of random bytes, and random strings of printer-language
// characters: each renders and makes a PDF.
TEST(RenderTest, JunkRendersWithoutHarm) {
    std::mt19937 random(1993);
    std::string junk(1 << 20, '\0');
    for (char& byte : junk) byte = static_cast<char>(random() & 0xFF);
    const std::string alphabet = "\x1B\x1B\x1B&()*%Ealpskcv0123456789.+- WXRHVCLMOSDEF@U\r\n\x0C";
    std::string dense(1 << 18, '\0');
    for (char& byte : dense) byte = alphabet[random() % alphabet.size()];
    for (const std::string* input : {&junk, &dense}) {
        SoftFontStore fonts;
        for (RenderResult result : {renderPcl(*input, fonts), renderDotMatrix(*input)}) {
            ASSERT_FALSE(result.pages.empty());
            result.pages.resize(std::min<std::size_t>(result.pages.size(), 5));
            EXPECT_FALSE(pdfDocument(result.pages).empty());
        }
    }
}

// A printer takes bitmap characters of up to 16384 dots each way, placed
// within 16384 dots of the cursor; dots sent past the last row are no part of
// the character.
TEST(SoftFontTest, CharactersAreTakenWithinWhatAPrinterAccepts) {
    using testkit::characterData;
    struct Case {
        const char* name;
        std::string data;
        bool taken;
        std::size_t rowBytes;  // of the bitmap kept
    } cases[] = {
        {"widest", characterData(16384, 1, std::string(2048, '\xFF')), true, 2048},
        {"tallest, few rows sent", characterData(8, 16384, std::string(10, '\xFF')), true, 10},
        {"claims without dots", characterData(4096, 4096), true, 0},
        {"too wide", characterData(16385, 1, std::string(2049, '\xFF')), false, 0},
        {"too tall", characterData(1, 16385), false, 0},
        {"far left", characterData(8, 8, "", -16385, 0), false, 0},
        {"far up", characterData(8, 8, "", 0, 16385), false, 0},
        {"farthest", characterData(8, 8, "", -16384, 16384), true, 0},
        {"dots past the last row", characterData(8, 4, std::string(100, '\xFF')), true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoftFont font;
        ASSERT_EQ(addCharacter(font, 65, c.data), c.taken);
        if (!c.taken) continue;
        EXPECT_EQ(font.glyphs.at(65).bitmap->rows.size(), c.rowBytes);
    }
    SoftFont font;
    ASSERT_TRUE(addCharacter(font, 65, characterData(8, 4, "\x01\x02")));
    ASSERT_TRUE(addCharacter(font, 65, std::string{4, 1} + std::string(50, '\x03')));  // a continuation
    EXPECT_EQ(font.glyphs.at(65).bitmap->rows, (std::vector<std::uint8_t>{1, 2, 3, 3}));
}

// Jobs made to exhaust the renderer, with the printer's own bounds: each is
// drawn within them or given up whole, saying which bound it met.
TEST(RenderTest, HostileJobsAreDrawnWithinBoundsOrGivenUp) {
    struct Case {
        const char* name;
        std::string job;
        std::string error;  // empty: drawn
    } cases[] = {
        {"256 characters claiming 4096 x 4096 dots and sending none", testkit::emptyGiantGlyphsJob(), ""},
        {"10000 pages", testkit::formFeeds(10'000), ""},
        {"2 MB of form feeds", testkit::formFeeds(2 << 20), "the job has more than 10000 pages"},
        {"20000 dot-matrix forms", std::string(20'000, '\x0C'), "the job has more than 10000 pages"},
        {"a page of half a million characters, each a text run of its own", "\x1B" "E" + [] {
             std::string page;
             for (int i = 0; i < 500'000; ++i) page += "x\r";
             return page;
         }(),
         "the job needs more than 256 MB of memory"},
        {"33 MB", std::string(33 << 20, 'x'), "the job is larger than 32 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoftFontStore fonts;
        try {
            const RenderResult result = renderJob(c.job, fonts);
            EXPECT_EQ(c.error, "");
            ASSERT_FALSE(result.pages.empty());
            if (result.pages.size() == 1) {
                EXPECT_LT(pdfDocument(result.pages).size(), 64u << 10);
            }
        } catch (const RenderError& error) {
            EXPECT_EQ(error.what(), c.error);
        }
    }
}

// A reset forgets the temporary fonts: one that looked at every permanent
// font made a megabyte of fonts and resets take minutes. Timed against a
// megabyte of plain text, best of three each.
TEST(RenderTest, ResetsTakeTimeForTheTemporaryFontsAlone) {
    const auto bestSeconds = [](const std::string& job) {
        double best = 1e9;
        for (int round = 0; round < 3; ++round) {
            SoftFontStore fonts;
            const auto start = std::chrono::steady_clock::now();
            renderPcl(job, fonts);
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return best;
    };
    std::string text = "\x1B" "E";
    while (text.size() < (1u << 20)) text += "Name 1234                          Notes 1234\r\n";
    const double yardstick = bestSeconds(text);
    const double resets = bestSeconds(testkit::permanentFontsThenResets(1u << 20));
    EXPECT_LT(resets, 10 * yardstick) << resets << " s against " << yardstick << " s";
}

class RenderCommandTest : public testkit::SessionTest {
protected:
    int run(std::vector<const char*> arguments) {
        return renderCommand(static_cast<int>(arguments.size()), arguments.data());
    }
};

TEST_F(RenderCommandTest, WritesThePdfOrSaysWhyNot) {
    testkit::writeFile("job.prn", "\x1B" "E\x1B(10U\x1B&l 2 a 0 O\x1B&k 4 S" "Hello\r\n\x1B" "E");
    testkit::writeFile("empty.prn", "");
    EXPECT_EQ(run({"job.prn", "out.pdf"}), 0);
    const auto pages = testkit::pdfPages(dir.path() + "/out.pdf");
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_NE(pages[0].find("Hello"), nullptr);
    EXPECT_NEAR(pages[0].find("Hello")->xMin, 18, 0.05);

    EXPECT_EQ(run({"missing.prn", "x.pdf"}), 1);
    EXPECT_EQ(run({"empty.prn", "x.pdf"}), 1);
    EXPECT_EQ(run({"job.prn"}), 1);
    EXPECT_EQ(run({"job.prn", "no-such-directory/x.pdf"}), 1);
    EXPECT_FALSE(testkit::readFile("x.pdf").size());
}

}  // namespace
}  // namespace quorva
