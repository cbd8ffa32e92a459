/*
 * Checks notes attached to records against a real notes file in the working directory, where each
 * note is one block of 21 lines of 75 columns ending in CR LF, and a record's link 10 names the
 * first block, 11 the second, and so on. The fixture fills the session's record table, opens a
 * note the way edit mode does with a queued key script, and reads the notes file back after a
 * save. Most tests either stop inside the editor to inspect the screen or end it with F5. Several
 * tests check the file on disk both before and after the save that carries a change.
 */
#include "notes/note_context.h"
#include "notes/open_note.h"
#include "store/notes_file.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/atomic_file.h"
#include "files/file_results.h"
#include "store/data_file.h"
#include "store/recovery_file.h"
#include "testkit.h"
#include "window/window_layer.h"
#include "records/record_commands.h"

namespace quorva {
namespace {

using testkit::card;
using testkit::readFile;
using testkit::SessionTest;
using testkit::writeFile;

// Tests write, read and remove this file by its plain name, so it lives in the test's working
// directory.
const std::string kNotes = "ADDRESS.qvn";

// One block whose line 1 reads `first` and whose other lines are blank.
std::string block(const std::string& first = "") {
    // Each of the 21 lines is 75 columns plus CR LF, 77 bytes, so a block is 21 × 77 = 1617 bytes,
    // the size the first test checks.
    std::string bytes = fitWidth(first, 75) + "\r\n";
    for (int line = 2; line <= 21; ++line) bytes += std::string(75, ' ') + "\r\n";
    return bytes;
}

class NotesTest : public SessionTest {
protected:
    // Clears all recordLimit slots, then fills slots from 1 upward; slots past the given cards
    // keep what reset left, and record 1 becomes current.
    void setRecords(const std::vector<Record>& cards) {
        s.records.reset(s.recordLimit);
        for (std::size_t i = 0; i < cards.size(); ++i) s.records[static_cast<int>(i) + 1] = cards[i];
        s.recordCount = static_cast<int>(cards.size());
        s.currentRecord = 1;
    }
    // Opens the note of record `number` as edit mode does; the queued keys
    // run in the note editor. Returns false when the key script ran out first.
    bool openNoteOf(int number) {
        // The record is also copied into editRecord, and openNote's new link shows up in both the
        // copy and the table slot, as the first test checks.
        s.currentRecord = number;
        s.editRecord = s.records[number];
        try {
            // The session object serves as all five parts of the note context.
            openNote(NoteContext{s, s, s, s, s});
        } catch (const ScriptEnd&) {
            // ScriptEnd comes when the queued keys are used up, which leaves the editor's window
            // and screen as they were for the test to inspect.
            return false;
        }
        return true;
    }
    // kBlankNoteLink in this slot means the record has no note.
    int link(int slot) { return s.records[slot].noteLink(); }
    // Notes that change the shape of the notes file reach it with the cards
    // at the next save.
    std::string savedNotes() {
        // EXPECT rather than ASSERT, so a failed save is reported while the bytes on disk are
        // still returned for comparison.
        EXPECT_TRUE(saveDataFile(s, s));
        return readFile(kNotes);
    }
};

TEST_F(NotesTest, FirstNoteCreatesTheFileWithOneBlankBlock) {
    setRecords({card({"Ann Able"}), card({"Bob Baker"})});
    // No keys are queued, so the script ends inside the editor and its window stays open.
    EXPECT_FALSE(openNoteOf(1));  // stop inside the editor to look at it
    EXPECT_EQ(row(25).substr(1, 14), "Note_# 1 of 1 ");
    EXPECT_EQ(attr(25, 2), 0x17);
    EXPECT_NE(row(2).find("NOTE\x1D" "Ann Able"), std::string::npos);
    // The first note of an empty file takes link 10, the first block, in both the table and the
    // edit copy, and marks the session modified.
    EXPECT_EQ(link(1), 10);
    EXPECT_EQ(s.editRecord.noteLink(), 10);
    EXPECT_TRUE(s.modified);

    // Window 6 is the note editor's, left open by the stopped script; it is closed by hand before
    // the next open.
    closeWindow(s, 6);
    keys({keys::F5});
    // F5 alone ends the editor with nothing typed.
    ASSERT_TRUE(openNoteOf(1));
    // An untouched new note is saved as one blank block; the second save writes the same 1617
    // bytes again.
    EXPECT_EQ(savedNotes(), block());
    EXPECT_EQ(savedNotes().size(), 1617u);
    // After F5 the status row's note counter is cleared and the editor window is gone.
    EXPECT_EQ(text(25, 2, 25), std::string(25, ' '));
    EXPECT_EQ(text(15, 79, 1), "\xA5");
    EXPECT_EQ(attr(15, 79), 0x7F);
    EXPECT_FALSE(windowOpen(s, 6));
}

TEST_F(NotesTest, SecondNoteGoesIntoTheSecondBlock) {
    // card's third argument is the record's note link; Ann already owns block 1.
    setRecords({card({"Ann"}, {}, 10), card({"Bob"})});
    writeFile(kNotes, block("first note"));
    // The keys are queued before the editor opens and are read by it.
    type("Hello");
    keys({keys::F5});
    ASSERT_TRUE(openNoteOf(2));
    // With one block in the file, the new note takes the next link, 11, and is appended as block
    // 2.
    EXPECT_EQ(link(2), 11);
    EXPECT_EQ(savedNotes(), block("first note") + block("Hello"));
    EXPECT_EQ(s.noteCount, 2);
}

TEST_F(NotesTest, ReopeningANoteShowsItAndWritesTheSameBytes) {
    setRecords({card({"Ann"}, {}, 10), card({"Bob"}, {}, 11)});
    std::string second = block("second");
    second.replace(77 * 4, 12, "line 5 text ");
    writeFile(kNotes, block("first") + second);
    EXPECT_FALSE(openNoteOf(2));
    EXPECT_EQ(text(3, 3, 6), "second");
    EXPECT_EQ(text(7, 3, 11), "line 5 text");
    EXPECT_EQ(row(25).substr(1, 14), "Note_# 2 of 2 ");
    closeWindow(s, 6);

    keys({keys::F5});
    ASSERT_TRUE(openNoteOf(2));
    // Reopening and leaving with F5 writes back exactly the bytes read, and without a change the
    // session stays unmodified.
    EXPECT_EQ(savedNotes(), block("first") + second);
    EXPECT_FALSE(s.modified);
}

TEST_F(NotesTest, NoteLimitRefusesANewNoteButOpensExistingOnes) {
    std::string full;
    // 246 blocks fill the file; link 255 = 10 + 245 names the last of them.
    for (int k = 1; k <= 246; ++k) full += block("note " + std::to_string(k));
    writeFile(kNotes, full);
    // Record 1 has no note yet and would need block 247.
    setRecords({card({"New"}), card({"Last"}, {}, 255)});
    keys({keys::F5});
    ASSERT_TRUE(openNoteOf(1));
    EXPECT_EQ(text(23, 3, 19), " Max Notes Reached ");
    // The refusal shows a message and one alert tone, and the record stays without a note.
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_EQ(link(1), kBlankNoteLink);
    EXPECT_FALSE(s.modified);
    // The F5 is still queued, which shows the editor never read a key.
    EXPECT_EQ(console.script.size(), 1u);  // no editor ran

    // Drops the unused F5 so the next open stops inside the editor.
    console.script.clear();
    EXPECT_FALSE(openNoteOf(2));
    // Link 255 still opens block 246 although no further note could be added.
    EXPECT_EQ(text(3, 3, 8), "note 246");
    EXPECT_EQ(row(25).substr(1, 18), "Note_# 246 of 246 ");
    closeWindow(s, 6);
    // Opening and closing the window leaves the full file byte for byte the same.
    EXPECT_EQ(readFile(kNotes), full);
}

TEST_F(NotesTest, ALinkPastTheEndFillsTheGapWithBlankBlocks) {
    // Bob's link 13 names block 4 (13 − 10 + 1) while the file holds only block 1.
    setRecords({card({"Ann"}, {}, 10), card({"Bob"}, {}, 13)});
    writeFile(kNotes, block("first"));
    type("fourth");
    keys({keys::F5});
    ASSERT_TRUE(openNoteOf(2));
    // Blocks 2 and 3 are filled with blank blocks so that block 4 lands at its own place.
    EXPECT_EQ(savedNotes(), block("first") + block() + block() + block("fourth"));
    EXPECT_EQ(link(2), 13);
}

TEST_F(NotesTest, MissingNotesFileGivesLinkTen) {
    // With no notes file, the stored link 14 is not kept: the note becomes the first block of a
    // new file with link 10.
    setRecords({card({"Ann"}, {}, 14)});
    keys({keys::F5});
    ASSERT_TRUE(openNoteOf(1));
    EXPECT_EQ(link(1), 10);
    EXPECT_EQ(savedNotes(), block());
}

TEST_F(NotesTest, RaggedFileWithControlBytesOpensSafely) {
    std::string first = block();
    first.replace(0, 8, std::string("\x1B[2J\a~\r\x00", 8));
    writeFile(kNotes, first + std::string(100, 'z'));
    setRecords({card({"Ann"}, {}, 10), card({"Bob"})});
    EXPECT_FALSE(openNoteOf(1));
    // Only the one whole block counts as a note; the 100-byte tail does not.
    EXPECT_EQ(s.noteCount, 1);
    // The control bytes are shown in the editor as stored.
    EXPECT_EQ(text(3, 3, 8), std::string("\x1B[2J\a~\r\x00", 8));
    closeWindow(s, 6);

    keys({keys::F5});
    ASSERT_TRUE(openNoteOf(2));
    // The new note takes link 11, block 2, which starts at byte 1617 where the tail began.
    EXPECT_EQ(link(2), 11);
    EXPECT_EQ(savedNotes(), first + block());  // the stray tail is overwritten by the new block
}

TEST_F(NotesTest, NotesFileThatCannotBeOpenedIsReported) {
    // A directory under the notes file's name cannot be opened as the notes file.
    std::filesystem::create_directory(kNotes);
    setRecords({card({"Ann"})});
    keys({keys::F5});
    ASSERT_TRUE(openNoteOf(1));
    EXPECT_EQ(text(23, 3, 19), " Notes File Error! ");
    EXPECT_EQ(text(23, 22, 41), std::string(41, ' ')) << "the message stays inside the about box";
    EXPECT_EQ(console.alertTones(), 1);
    // After the error the record keeps no note and no editor window is open.
    EXPECT_EQ(link(1), kBlankNoteLink);
    EXPECT_FALSE(windowOpen(s, 6));
}

TEST_F(NotesTest, DeletingARecordRemovesItsNoteAndRenumbersLaterLinks) {
    // D has no note; deleting B, the owner of link 11, must drop block 2 and move C's link from 12
    // to 11.
    setRecords({card({"A"}, {}, 10), card({"B"}, {}, 11), card({"C"}, {}, 12), card({"D"})});
    writeFile(kNotes, block("note A") + block("note B") + block("note C"));
    s.currentRecord = 2;
    deleteRecord(s, s, s, s);
    EXPECT_TRUE(s.modified);  // the notes file changes with the next save
    EXPECT_EQ(savedNotes(), block("note A") + block("note C"));
    EXPECT_EQ(s.recordCount, 3);
    // Deleting record 2 of 4 leaves record 1 current, as the cases table further down also shows.
    EXPECT_EQ(s.currentRecord, 1);
    EXPECT_EQ(s.records[2].line(1).substr(0, 1), "C");
    EXPECT_EQ(link(1), 10);
    EXPECT_EQ(link(2), 11);
    // Slot 3 now holds D, which has no note.
    EXPECT_EQ(link(3), kBlankNoteLink);
}

TEST_F(NotesTest, DeletionRenumbersLinksOfRecordsBeyondTheTable) {
    // Records past the table's room ride along with the session and are saved
    // after it; their links must follow the blocks too.
    setRecords({card({"A"}, {}, 10), card({"B"}, {}, 11)});
    // The extra record's raw bytes go into dataFileTail, where records beyond the table are kept.
    Record beyond = card({"Z"}, {}, 12);
    s.dataFileTail.assign(beyond.bytes.data(), kRecordSize);
    writeFile(kNotes, block("note A") + block("note B") + block("note Z"));
    // currentRecord is still 1 from setRecords, so A and block 1 go, and B's link drops from 11 to
    // 10.
    deleteRecord(s, s, s, s);
    EXPECT_EQ(savedNotes(), block("note B") + block("note Z"));
    EXPECT_EQ(link(1), 10);
    // The last byte of the raw record holds its link, which drops from 12 to 11 with the block
    // shift.
    EXPECT_EQ(static_cast<std::uint8_t>(s.dataFileTail[kRecordSize - 1]), 11);
}

TEST_F(NotesTest, DeletingTheOnlyNoteDeletesTheFile) {
    setRecords({card({"A"}, {}, 10), card({"B"})});
    writeFile(kNotes, block("only"));
    // Deleting A, owner of the one block, leaves no notes at all.
    deleteRecord(s, s, s, s);
    EXPECT_TRUE(std::filesystem::exists(kNotes)) << "removed with the next save";
    savedNotes();
    EXPECT_FALSE(std::filesystem::exists(kNotes));
    EXPECT_EQ(s.recordCount, 1);
}

TEST_F(NotesTest, DeletingARecordWithoutANoteLeavesTheNotesFileAlone) {
    setRecords({card({"A"}, {}, 10), card({"B"})});
    writeFile(kNotes, block("note A"));
    ::chmod(kNotes.c_str(), 0444);
    struct stat before{};
    ::stat(kNotes.c_str(), &before);
    s.currentRecord = 2;
    deleteRecord(s, s, s, s);
    struct stat after{};
    ::stat(kNotes.c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(readFile(kNotes), block("note A"));
    // With no note to drop, the deletion alone leaves the session unmodified.
    EXPECT_FALSE(s.modified);
    EXPECT_EQ(s.recordCount, 1);
    EXPECT_EQ(link(1), 10);
}

// A note written back in place on a full disk: "Notes File Error!", and the
// note stays in memory, for the recovery file and the next save.
TEST_F(NotesTest, ANoteThatCannotBeWrittenBackIsKeptForTheRecoveryFileAndTheNextSave) {
    const std::vector<Record> cards = {card({"A"}, {}, 10), card({"B"}, {}, 11)};
    setRecords(cards);
    // The cards also exist as a data file on disk, so the save and recovery paths have a file to
    // work from.
    testkit::writeDataFile("ADDRESS.QVR", cards);
    writeFile(kNotes, block("note A") + block("note B"));
    ASSERT_FALSE(FileLock::acquire("ADDRESS.$$K", s.cardFileLock));
    // These mark ADDRESS.QVR as the data file on disk that saves go to.
    s.dataFileOnDiskPath = "ADDRESS.QVR";
    s.dataFileOnDisk = identityOf("ADDRESS.QVR");
    keys({keys::Down});
    type("typed on a full disk");
    keys({keys::F5});
    {
        // The limit caps file size at one block, 1617 bytes, so writing back block 2, which starts
        // at byte 1617, fails.
        testkit::FileSizeLimit diskFull(kNoteBlockSize);  // the second block lies past it
        ASSERT_TRUE(openNoteOf(2));
    }
    EXPECT_EQ(text(23, 3, 19), " Notes File Error! ");
    // The failed write changes nothing on disk, and the session stays modified so the edit is not
    // lost.
    EXPECT_EQ(readFile(kNotes), block("note A") + block("note B"));
    EXPECT_TRUE(s.modified);

    std::string edited = block("note B");
    edited.replace(77, 20, "typed on a full disk");
    // The recovery copy of the notes file carries the edit held in memory.
    ASSERT_EQ(writeRecoveryFile(s).dataFile, "RECOVER1.QVR");
    EXPECT_EQ(readFile("RECOVER1.qvn"), block("note A") + edited);
    // A later save without a size limit writes the edit and clears modified.
    EXPECT_EQ(savedNotes(), block("note A") + edited);
    EXPECT_FALSE(s.modified);
}

TEST_F(NotesTest, DeletionWaitsForTheSaveAndAFailedSaveKeepsTheOldPair) {
    setRecords({card({"A"}, {}, 10), card({"B"}, {}, 11)});
    // The same two cards are written to disk so the failed save has an old pair to keep.
    testkit::writeDataFile("ADDRESS.QVR", {card({"A"}, {}, 10), card({"B"}, {}, 11)});
    const std::string data = readFile("ADDRESS.QVR");
    writeFile(kNotes, block("note A") + block("note B"));
    deleteRecord(s, s, s, s);
    EXPECT_TRUE(s.modified);
    // In memory B has already moved to slot 1 with link 10, while both files on disk are
    // untouched.
    EXPECT_EQ(link(1), 10);
    EXPECT_EQ(readFile(kNotes), block("note A") + block("note B")) << "nothing on disk before the save";
    s.dataFileOnDiskPath = "ADDRESS.QVR";
    s.dataFileOnDisk = identityOf("ADDRESS.QVR");
    {
        // A 300-byte cap makes the save fail.
        testkit::FileSizeLimit diskFull(300);
        EXPECT_FALSE(saveDataFile(s, s));
    }
    // Both the notes file and the data file keep their old bytes, and modified stays set for a
    // retry.
    EXPECT_EQ(readFile(kNotes), block("note A") + block("note B"));
    EXPECT_EQ(readFile("ADDRESS.QVR"), data);
    EXPECT_TRUE(s.modified);
    EXPECT_EQ(savedNotes(), block("note B"));
    // The retry writes the one card B with its link renumbered from 11 to 10.
    EXPECT_EQ(testkit::readDataFile("ADDRESS.QVR"), (std::vector<Record>{card({"B"}, {}, 10)}));
}

TEST_F(NotesTest, NotesFileThatIsNoRegularFileIsReportedBeforeTyping) {
    // A FIFO takes the notes file's name, so the path exists but is no regular file.
    ASSERT_EQ(::mkfifo(kNotes.c_str(), 0600), 0);
    setRecords({card({"Ann"})});
    type("lost");
    keys({keys::F5});
    ASSERT_TRUE(openNoteOf(1));
    EXPECT_FALSE(console.script.empty()) << "no editor: what is typed would be lost";
    EXPECT_EQ(text(23, 3, 19), " Notes File Error! ");
    EXPECT_EQ(console.alertTones(), 1);
}

TEST_F(NotesTest, DeletingALinkPastTheEndKeepsTheOtherNote) {
    // B's link 12 names block 3 of a one-block file, so it has no block to remove.
    setRecords({card({"A"}, {}, 10), card({"B"}, {}, 12)});
    writeFile(kNotes, block("note A"));
    s.currentRecord = 2;
    deleteRecord(s, s, s, s);
    // Deleting B leaves A's block in place and A's link at 10.
    EXPECT_EQ(savedNotes(), block("note A"));
    EXPECT_EQ(link(1), 10);
}

TEST_F(NotesTest, DeletionMovesTheCurrentRecordAndCount) {
    // Count and current record before the deletion, then the count and current record expected
    // after it.
    struct Case {
        int count, current, expectedCount, expectedCurrent;
        std::string nowFirstLine;  // line 1 of the record now current
    };
    // Deleting the first record keeps record 1 current, now "two"; deleting the last or a middle
    // one moves current back by one, to "two" or "one".
    const Case cases[] = {
        {3, 1, 2, 1, "two"},
        {3, 3, 2, 2, "two"},
        {3, 2, 2, 1, "one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + "/" + std::to_string(c.current));
        setRecords({card({"one"}), card({"two"}), card({"three"})});
        s.currentRecord = c.current;
        deleteRecord(s, s, s, s);
        EXPECT_EQ(s.recordCount, c.expectedCount);
        EXPECT_EQ(s.currentRecord, c.expectedCurrent);
        EXPECT_EQ(std::string(s.records[s.currentRecord].line(1)), fitWidth(c.nowFirstLine, 35));
    }
}

TEST_F(NotesTest, DeletingTheOnlyRecordLeavesWhatSlotTwoHeld) {
    // Deleting the only record keeps the count at 1, and slot 2's contents move into slot 1.
    setRecords({card({"only"})});
    deleteRecord(s, s, s, s);
    EXPECT_EQ(s.recordCount, 1);
    EXPECT_EQ(s.currentRecord, 1);
    // After setRecords slot 2 held a default Record, so slot 1 becomes one.
    EXPECT_EQ(s.records[1], Record{});

    setRecords({card({"only"})});
    // With a blank record in slot 2, that is what slot 1 receives.
    s.records[2] = makeBlankRecord();
    deleteRecord(s, s, s, s);
    EXPECT_EQ(s.records[1], makeBlankRecord());
}

// Runs the whole program from its start rather than a single note call.
class NotesProgramTest : public testkit::SessionTest {};

TEST_F(NotesProgramTest, NoteWrittenFromEditModeAndRemovedWithItsRecord) {
    // Ann has no note and Bob owns block 1 with link 10.
    testkit::writeDataFile("ADDRESS.QVR", {card({"Ann Able"}), card({"Bob Baker"}, {}, 10)});
    writeFile(kNotes, block("Bob's note"));
    // These keys lead to a new note on record 1, Ann's, as the checks after the run show.
    keys({keys::Esc, keys::F5});
    type("Ann's note");
    keys({keys::F5});
    // runProgram stops when the key script runs out.
    runProgram();
    EXPECT_EQ(readFile(kNotes), block("Bob's note")) << "a new block waits for the save";
    // Ann's new note takes link 11, block 2, after Bob's block.
    EXPECT_EQ(s.records[1].noteLink(), 11);
    EXPECT_EQ(text(15, 79, 1), "\xA5");
    EXPECT_TRUE(s.modified);
    // F7 here saves: afterwards both blocks and Ann's link 11 are on disk.
    keys({keys::F7});
    resume();
    EXPECT_EQ(readFile(kNotes), block("Bob's note") + block("Ann's note"));
    EXPECT_EQ(testkit::readDataFile("ADDRESS.QVR")[0].noteLink(), 11);

    keys({keys::F9});  // the next pass starts in the main menu
    resume();
    EXPECT_EQ(readFile(kNotes), block("Bob's note") + block("Ann's note")) << "the deletion waits for the save";
    // Another F7 saves the deletion F9 made: Ann's record and block 2 go, and Bob keeps link 10.
    keys({keys::F7});
    resume();
    EXPECT_EQ(readFile(kNotes), block("Bob's note"));
    EXPECT_EQ(testkit::readDataFile("ADDRESS.QVR").size(), 1u);
    EXPECT_EQ(s.recordCount, 1);
    EXPECT_EQ(s.records[1].noteLink(), 10);
}

}  // namespace
}  // namespace quorva
