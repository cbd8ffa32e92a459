/*
 * Checks how print jobs and font downloads behave when the printer target fails: a write to a full
 * device, a piped command that exits non-zero or never reads, or a laser set-up that cannot be
 * sent. Each test sets s.printerTarget, scripts keys with keys() and type(), runs a menu item
 * through runJob, then reads the screen, the alert tones and the shared state in s. A run that
 * reaches a prompt with no scripted key left comes back false. The tests therefore close the
 * window that run left open with closeWindow before scripting a retry. The font download cases use
 * their own fixture, whose download helper turns the script's end into false.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>

#include "print/font_download.h"
#include "print/note_print.h"
#include "print_support.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"

namespace quorva {
namespace {

using namespace testkit;

// The progress box's failure message; row 22 is compared with it padded by fitWidth to 61
// characters.
const std::string kProblem = "PRINTER PROBLEM/HIT ANY KEY/READY PRINTER THEN RESTART PRINT";

class PrinterFailureTest : public PrintTest {
protected:
    // Three records, so that an All Labels job has later records that a failure can show were
    // never taken up.
    PrinterFailureTest() { addRecords(3); }
};

TEST_F(PrinterFailureTest, JobFailureShowsTheProblemInTheProgressBoxAndWaitsForOneKey) {
    // Every write to /dev/full fails for lack of space, so the job fails while sending.
    s.printerTarget = "/dev/full";
    keys({keys::Enter});  // the paper prompt only
    // Only the paper prompt has a key, so the run stops while the problem message waits and
    // returns false.
    EXPECT_FALSE(runJob(15));
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_EQ(windowText(22), fitWidth(kProblem, 61));
    EXPECT_EQ(attr(22, 4), 31);

    // The failed run left window 3 open; it is closed so the retry can open it again. The retry
    // scripts Enter for the paper prompt and 'k' for the problem message, so it runs to the end.
    closeWindow(s, 3);
    console.tones.clear();
    keys({keys::Enter, 'k'});
    EXPECT_TRUE(runJob(15));
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_TRUE(windowOpen(s, 3));  // the main loop closes it
    EXPECT_FALSE(s.printAbandoned);
    // After the failure the printer stream is closed, so the next job has to open its own.
    EXPECT_FALSE(s.printer.isOpen());
}

TEST_F(PrinterFailureTest, CommandFailingOnlyAtTheCloseIsStillReported) {
    // The pipeline reads everything it is sent, so every write succeeds and only the exit status 3
    // at the close shows the failure.
    s.printerTarget = "|cat >/dev/null; exit 3";
    // Laser and dot-matrix items alike; each must report the failure at the close exactly once.
    for (int item : {3, 2, 4, 6, 7, 16}) {
        console.tones.clear();
        closeWindow(s, 3);
        keys({keys::Enter, keys::Enter});  // the paper prompt, then the problem message
        ASSERT_TRUE(runJob(item)) << item;
        EXPECT_EQ(console.alertTones(), 1) << item;
        EXPECT_EQ(windowText(22), fitWidth(kProblem, 61)) << item;
        // An empty script shows that both keys were used, the second by the problem message.
        EXPECT_TRUE(console.script.empty());
    }
}

TEST_F(PrinterFailureTest, DotMatrixAddressJobFailingAtTheCloseIsMarkedAbandoned) {
    // The envelope and the labels give the printing up on a failure at the
    // close just as on one while sending.
    s.printerTarget = "|cat >/dev/null; exit 3";
    for (int item : {12, 13, 14}) {
        console.tones.clear();
        closeWindow(s, 3);
        // Reset for each item, so the check below sees only this item's result.
        s.printAbandoned = false;
        // Items 13 and 14 first ask for a number of copies, answered by "1" and Enter before the
        // paper prompt's key.
        if (item != 12) {
            type("1");
            keys({keys::Enter});  // one copy of each label
        }
        keys({keys::Enter, keys::Enter});  // the paper prompt, then the problem message
        ASSERT_TRUE(runJob(item)) << item;
        EXPECT_EQ(console.alertTones(), 1) << item;
        EXPECT_EQ(windowText(22), fitWidth(kProblem, 61)) << item;
        EXPECT_TRUE(s.printAbandoned) << item;
        EXPECT_TRUE(console.script.empty()) << item;
    }
}

TEST_F(PrinterFailureTest, StalledPrinterCommandIsAPrinterProblemAndKeysAreAnsweredAgain) {
    // A command that never reads: the job fails once the timeout runs out,
    // the problem message takes one key, and the program goes on.
    s.printerTarget = "|sleep 1000";
    // A 200 ms stall timeout keeps the run short. The five-second bound below shows the job gives
    // up on the timeout and does not wait the 1000 seconds of sleep.
    s.printer.port().stallTimeout = std::chrono::milliseconds(200);
    keys({keys::Enter});  // the paper prompt
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(runJob(15));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_EQ(windowText(22), fitWidth(kProblem, 61));
    EXPECT_FALSE(s.printer.isOpen());
    int status = 0;
    // With -1 and WNOHANG, waitpid returns -1 only when the process has no child left to wait for,
    // so the stalled command did not outlive the job.
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1) << "the command was reaped";

    closeWindow(s, 3);
    keys({keys::Enter, 'k'});
    EXPECT_TRUE(runJob(15));
    EXPECT_TRUE(console.script.empty()) << "the key after the message was taken";
}

TEST_F(PrinterFailureTest, LaserSetUpFailureShowsItsOwnBoxAndSkipsTheJob) {
    s.printerTarget = "/dev/full";
    // No key is scripted, so the run stops in the set-up's own error box.
    EXPECT_FALSE(runJob(1));
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_NE(row(17).find("Error"), std::string::npos);
    // The set-up box shows the message on row 18 from column 11, with a leading space, not on row
    // 22 of the progress box.
    EXPECT_EQ(text(18, 11, 63), fitWidth(" PRINTER PROBLEM/HIT ANY KEY/READY PRINTER THEN RESTART PRINT", 63));
    EXPECT_EQ(attr(18, 11), 31);
    EXPECT_FALSE(windowOpen(s, 3)) << "no paper prompt before the set-up failed";

    // Window 4 is the set-up box. After it is closed, one Enter answers it on the rerun. The job
    // is then skipped and marked abandoned, and neither box stays open.
    closeWindow(s, 4);
    keys({keys::Enter});
    ASSERT_TRUE(runJob(1));
    EXPECT_FALSE(windowOpen(s, 4));
    EXPECT_FALSE(windowOpen(s, 3));
    EXPECT_TRUE(s.printAbandoned);
}

TEST_F(PrinterFailureTest, FailingCommandIsReportedOnceWhereverItFails) {
    // `false` may be gone before the first byte (a write error) or still
    // starting (its exit status reports it at the close): either way one message.
    s.printerTarget = "|false";
    // Item 12, the dot-matrix envelope, and item 2, a laser job.
    for (int item : {12, 2}) {
        console.tones.clear();
        closeWindow(s, 3);
        keys({keys::Enter, keys::Enter});
        ASSERT_TRUE(runJob(item)) << item;
        EXPECT_EQ(console.alertTones(), 1) << item;
        const bool problemBox = windowText(22) == fitWidth(kProblem, 61);
        // On item 2 the failure may already come during the laser set-up. The job is then
        // abandoned with no paper prompt open, and the message is in the set-up box.
        const bool setUpBox = item == 2 && s.printAbandoned && !windowOpen(s, 3);
        EXPECT_TRUE(problemBox || setUpBox) << item;
        if (item == 12) {
            EXPECT_TRUE(s.printAbandoned) << "the dot-matrix envelope marks itself abandoned";
        }
    }
}

TEST_F(PrinterFailureTest, DotMatrixAllLabelsStopsAtTheFailingRecord) {
    s.printerTarget = "/dev/full";
    // Answers the copies question before the paper prompt.
    type("1");
    keys({keys::Enter, keys::Enter, keys::Enter});  // copies, paper prompt, one problem message
    ASSERT_TRUE(runJob(14));
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_TRUE(s.printAbandoned);
    // The edit record still holds record 1's first line, so the failure stopped the job before
    // record 2.
    EXPECT_EQ(s.editRecord.line(1), lineOf(1, 1)) << "no later record was taken up";

    // The next jobs run normally: a note on the dot-matrix printer, and a laser job.
    s.printerTarget = dir.path() + "/printer.out";
    // Every note line is set to 75 blanks, so printNote has a full set of lines to send.
    for (int n = 1; n <= kNoteLineCount; ++n) s.noteLines[static_cast<std::size_t>(n)] = fitWidth("", 75);
    printNote(s, s, s.editRecord, s, PrinterKind::DotMatrix);
    EXPECT_EQ(printerBytes().back(), '\x0C');
    closeWindow(s, 3);
    keys({keys::Enter});
    ASSERT_TRUE(runJob(3));
    EXPECT_FALSE(s.printAbandoned);
    // The tones were not cleared, so this one is the earlier failure's; the laser job adds none.
    EXPECT_EQ(console.alertTones(), 1);
}

TEST_F(PrinterFailureTest, NoteAfterAnEnvelopeAsksForForms) {
    keys({keys::Enter});
    ASSERT_TRUE(runJob(1));
    closeWindow(s, 3);
    // After an envelope job, readyPrinter for forms must show the forms wording. With no key
    // scripted it throws ScriptEnd while waiting; the throw is caught so the prompt can be read.
    try {
        readyPrinter(s, Paper::Forms);
    } catch (const ScriptEnd&) {
    }
    EXPECT_EQ(windowText(22), fitWidth(" Load Forms & Ready Printer, Strike any key to Continue", 61));
}

class FontDownloadTest : public PrintTest {
protected:
    // Runs downloadFont on the given file name. It returns false when the scripted keys ran out
    // while the download waited, as in its error box.
    bool download(const std::string& name) {
        s.fontFileName = name;
        try {
            downloadFont(s, s);
            return true;
        } catch (const ScriptEnd&) {
            return false;
        }
    }
    // The bytes that come before the file's contents; an empty file gets only these.
    const std::string kOpening = ESC + "*c0F" + ESC + "*c26D";
    // The bytes sent after the contents; EmptyFontFile shows an empty file does not get them.
    const std::string kClosing = ESC + "*c5F" + ESC + "(26X";
};

TEST_F(FontDownloadTest, EmptyFontFile) {
    writeFile("EMPTY.FNT", "");
    ASSERT_TRUE(download("EMPTY.FNT"));
    EXPECT_EQ(printerBytes(), kOpening);
    EXPECT_EQ(text(23, 3, 19), "File has 0 fonts...");
    EXPECT_EQ(attr(23, 3), 0x7F);
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_FALSE(s.fontDownloaded);
    EXPECT_EQ(s.textColour, 0x70);
}

TEST_F(FontDownloadTest, SendsTheFileUnchangedWithCounter) {
    // Line-end and control bytes, a NUL and 0xFF. The explicit length 6 keeps the NUL, which would
    // otherwise end the literal.
    const std::string font = std::string("\r\n\x1B\x1A\0\xFF", 6);
    writeFile("myfont.fnt", font);
    // The file is written in lower case and asked for in upper case, and it still downloads.
    ASSERT_TRUE(download("MYFONT.FNT"));
    EXPECT_EQ(printerBytes(), kOpening + font + kClosing);
    EXPECT_EQ(text(23, 3, 17), "MYFONT Downloaded");
    EXPECT_EQ(text(23, 20, 1), "6") << "the counter's last digit stays beside the message";
    EXPECT_EQ(attr(23, 3), 0x7F);
    EXPECT_EQ(s.textColour, 0x70);
    EXPECT_TRUE(s.fontDownloaded);
    // At least one progress call for each of the six bytes.
    EXPECT_GE(console.progressCalls, 6);
    EXPECT_EQ(console.alertTones(), 0);
}

TEST_F(FontDownloadTest, CounterWhileSending) {
    // The counter is drawn after every byte and stays in view in the error box.
    s.printerTarget = "|head -c 14 >/dev/null; exit 1";
    writeFile("ABC.FNT", "abc");
    ASSERT_FALSE(download("ABC.FNT"));  // waits in the error box
    EXPECT_EQ(text(23, 3, 18), "Sending\xAF" "         3");
}

// Counts fill a seven-character field with a comma every three digits. 1,234,567 needs nine
// characters, so it comes back prefixed with %.
TEST(FontCounter, ThousandsAreGrouped) {
    struct Case {
        long long count;
        const char* text;
    } cases[] = {{1, "      1"}, {999, "    999"}, {1000, "  1,000"}, {1234, "  1,234"}, {999999, "999,999"},
                 {1234567, "%1,234,567"}};
    for (const Case& c : cases) EXPECT_EQ(byteCounterText(c.count), c.text) << c.count;
}

TEST_F(FontDownloadTest, PrinterFailureShowsTheDownloadErrorAndAllowsARetry) {
    writeFile("MYFONT.FNT", "abc");
    s.fontDownloaded = true;  // a font from earlier in the run stays on offer
    // A failing write and a command failing at its close must both give the download's own error
    // box.
    for (const std::string target : {"/dev/full", "|cat >/dev/null; exit 3"}) {
        s.printerTarget = target;
        console.tones.clear();
        ASSERT_FALSE(download("MYFONT.FNT")) << target;
        EXPECT_EQ(console.alertTones(), 1);
        EXPECT_NE(row(17).find("Error"), std::string::npos);
        EXPECT_EQ(text(18, 11, 66), fitWidth(" PRINTER PROBLEM/HIT ANY KEY/READY PRINTER THEN RESTART DOWNLOAD", 66));
        // Window 2 is the download error box. The retry meets the same failing target, but now 'k'
        // answers the box. So download returns true, the box is gone, row 23 is cleared, and
        // fontDownloaded keeps its earlier true.
        closeWindow(s, 2);
        keys({'k'});
        ASSERT_TRUE(download("MYFONT.FNT"));
        EXPECT_FALSE(windowOpen(s, 2));
        EXPECT_EQ(text(23, 3, 19), std::string(19, ' '));
        EXPECT_TRUE(s.fontDownloaded);
        EXPECT_EQ(s.textColour, 0x70);
    }
    // With a working file target, the next download sends exactly the opening bytes, the file and
    // the closing bytes.
    s.printerTarget = dir.path() + "/printer.out";
    ASSERT_TRUE(download("MYFONT.FNT"));
    EXPECT_EQ(printerBytes(), kOpening + "abc" + kClosing);
}

// A missing font file sends nothing, not even the opening bytes, and one key dismisses its report.
TEST_F(FontDownloadTest, UnreadableFontFileIsReported) {
    keys({keys::Enter});
    ASSERT_TRUE(download("GONE.FNT"));
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_FALSE(s.fontDownloaded);
    EXPECT_EQ(printerBytes(), "");
}

}  // namespace
}  // namespace quorva
