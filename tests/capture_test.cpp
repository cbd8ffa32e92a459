/*
 * Tests copying records to CAPTURE.QVR, appending the capture file's records to the open file, and
 * renaming the capture file. CaptureTest's load puts a list of cards straight into the session's
 * 1-based record table, so each test starts from a known file. renameTo queues a typed name and
 * Enter before calling the rename dialog. Each test then checks the record table, the files on
 * disk, the status message on row 23 and the count of alert tones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "files/capture_dialogs.h"
#include "testkit.h"
#include "window/window_layer.h"

namespace quorva {
namespace {

using testkit::card;
using testkit::readDataFile;
using testkit::readFile;
using testkit::SessionTest;
using testkit::writeDataFile;
using testkit::writeFile;

std::vector<Record> numberedCards(const std::string& prefix, int count) {
    std::vector<Record> records;
    // Each card has a single line, the prefix followed by its 1-based number.
    for (int k = 1; k <= count; ++k) records.push_back(card({prefix + std::to_string(k)}));
    return records;
}

class CaptureTest : public SessionTest {
protected:
    CaptureTest() { initWindowLayer(s, 5); }

    void load(const std::string& name, const std::vector<Record>& records, int current = 1) {
        s.dataFileName = name;
        // Resetting to recordLimit clears every slot, so nothing left over from an earlier load
        // remains beyond the new count.
        s.records.reset(s.recordLimit);
        // Records are stored from slot 1, so records[0] goes into s.records[1].
        for (std::size_t i = 0; i < records.size(); ++i) s.records[static_cast<int>(i) + 1] = records[i];
        s.recordCount = static_cast<int>(records.size());
        s.currentRecord = current;
    }
    void renameTo(const std::string& typed) {
        type(typed);
        keys({keys::Enter});
        // A ScriptEnd is swallowed when the dialog still wants keys after Enter, as happens once
        // it shows a refusal.
        try {
            renameCaptureFile(s, s, s);
        } catch (const ScriptEnd&) {
        }
    }
    std::string message() const { return text(23, 3, 19); }
};

TEST_F(CaptureTest, CapturedRecordsAreAppendedToAnotherFile) {
    std::vector<Record> source = numberedCards("source ", 10);
    source[6].setNoteLink(12);  // record 7 has a note in its own notes file
    load("SOURCE.QVR", source, 3);
    captureRecord(s, s);
    s.currentRecord = 7;
    captureRecord(s, s);
    const std::string captured = readFile("CAPTURE.QVR");
    // Two captures give 512 bytes, so each captured record takes 256 bytes.
    ASSERT_EQ(captured.size(), 512u);

    load("TARGET.QVR", numberedCards("target ", 10), 4);
    // Slot 12 holds a stale card, to show that appending overwrites slots past the count rather
    // than skipping them.
    s.records[12] = card({"stale slot"});
    appendCaptureRecords(s, s);
    EXPECT_EQ(s.recordCount, 12);
    EXPECT_EQ(s.currentRecord, 4);
    // The current record stays 4 and the file is not marked modified, even though two cards were
    // appended.
    EXPECT_FALSE(s.modified);
    EXPECT_EQ(s.records[10], card({"target 10"}));
    EXPECT_EQ(s.records[11], source[2]);
    Record withoutNote = source[6];
    withoutNote.setNoteLink(kBlankNoteLink);
    EXPECT_EQ(s.records[12], withoutNote) << "a taken-in record must not point at this file's notes";
    EXPECT_EQ(readFile("CAPTURE.QVR"), captured);
    EXPECT_EQ(console.alertTones(), 0);
}

TEST_F(CaptureTest, CapturingInTheCaptureFileIsRefused) {
    load("CAPTURE.QVR", numberedCards("c", 2));
    captureRecord(s, s);
    EXPECT_EQ(message(), "X Capture 2 Capture");
    EXPECT_EQ(attr(23, 3), 0x7F);
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_FALSE(fileExists("CAPTURE.QVR"));
}

TEST_F(CaptureTest, CaptureContinuesAfterWholeRecordsOnly) {
    // 256 bytes make one whole record; the 7-byte tail is dropped, so the new card is written as
    // record 2 into the existing "Capture.qvr" rather than into a new CAPTURE.QVR.
    writeFile("Capture.qvr", std::string(256, 'a') + "partial");
    load("A.QVR", {card({"new"})});
    captureRecord(s, s);
    const std::vector<Record> records = readDataFile("Capture.qvr");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1], card({"new"}));
    EXPECT_EQ(readFile("Capture.qvr").size(), 512u);
}

TEST_F(CaptureTest, AppendingNothingOnlySoundsTheTone) {
    load("A.QVR", numberedCards("a", 3));
    appendCaptureRecords(s, s);
    EXPECT_EQ(s.recordCount, 3);
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_EQ(message(), std::string(19, ' '));
    // With no capture file, fileLength reports 0, and the status line stays blank.
    EXPECT_EQ(fileLength("CAPTURE.QVR"), 0);
}

TEST_F(CaptureTest, AppendingStopsAtTheRecordLimit) {
    writeDataFile("CAPTURE.QVR", numberedCards("captured ", 3));
    load("BIG.QVR", numberedCards("r", 1000));
    appendCaptureRecords(s, s);
    // Only the first of the three captured cards fits under the record limit, and the capture file
    // keeps all three.
    EXPECT_EQ(s.recordCount, 1001);
    EXPECT_EQ(s.records[1001], card({"captured 1"}));
    EXPECT_EQ(s.records[1002], Record{});
    EXPECT_EQ(message(), "Max Records Reached");
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_EQ(readDataFile("CAPTURE.QVR").size(), 3u);

    console.tones.clear();
    // A second append at the limit adds nothing and sounds one more tone.
    appendCaptureRecords(s, s);
    EXPECT_EQ(s.recordCount, 1001);
    EXPECT_EQ(console.alertTones(), 1);
}

TEST_F(CaptureTest, RenameGivesTheCaptureFileItsOwnName) {
    writeDataFile("CAPTURE.QVR", numberedCards("c", 2));
    load("A.QVR", {card({"a"})});
    renameTo("new list");
    EXPECT_FALSE(fileExists("CAPTURE.QVR"));
    // "new list" becomes NEWLIST.QVR: the blank is dropped, the name is upper-cased and .QVR is
    // added.
    EXPECT_EQ(readDataFile("NEWLIST.QVR").size(), 2u);
    EXPECT_EQ(console.alertTones(), 0);
    EXPECT_FALSE(windowOpen(s, 4));
}

TEST_F(CaptureTest, RenameRefusals) {
    writeDataFile("CAPTURE.QVR", numberedCards("c", 2));
    writeDataFile("NEWLIST.QVR", numberedCards("keep", 1));

    load("A.QVR", {card({"a"})});
    // "newlist" maps to a name that already exists, so the rename is refused and neither file
    // changes.
    renameTo("newlist");
    EXPECT_EQ(message(), "Name Already In Use");
    EXPECT_EQ(readDataFile("NEWLIST.QVR"), numberedCards("keep", 1));
    EXPECT_EQ(readDataFile("CAPTURE.QVR").size(), 2u);

    load("CAPTURE.QVR", {card({"a"})});
    renameTo("other");
    EXPECT_EQ(message(), "X Capture 2 Capture");
    EXPECT_FALSE(fileExists("OTHER.QVR"));

    load("A.QVR", {card({"a"})});
    console.tones.clear();
    // A name of only blanks gives a tone, and the capture file keeps its name.
    renameTo("   ");
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_TRUE(fileExists("CAPTURE.QVR"));
}

TEST_F(CaptureTest, RenamingAMissingCaptureFileLeavesAnEmptyOne) {
    load("A.QVR", {card({"a"})});
    renameTo("x");
    EXPECT_EQ(fileLength("CAPTURE.QVR"), 0);
    EXPECT_FALSE(fileExists("X.QVR"));
    EXPECT_EQ(console.alertTones(), 0);
}

TEST_F(CaptureTest, CaptureMenuThroughTheMainMenu) {
    writeFile("quorva.dfl", "BOOK");
    writeDataFile("BOOK.QVR", numberedCards("b", 3));
    // F4 captures record 1; the Capture Menu captures it again, then appends both.
    keys({keys::F4, 'c', keys::Enter, keys::Enter, 'c', keys::Enter, 'a', keys::Enter});
    runProgram();
    EXPECT_EQ(readDataFile("CAPTURE.QVR").size(), 2u);
    EXPECT_EQ(s.recordCount, 5);
    // Both appended cards are copies of record 1, so slot 5 holds "b1".
    EXPECT_EQ(s.records[5], card({"b1"}));
}

}  // namespace
}  // namespace quorva
