// The storage layer on its own: this program links quorva_store and nothing
// of the window layer, the console or terminfo.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "store/backups.h"
#include "store/capture_file.h"
#include "store/card_file.h"
#include "store/data_file.h"
#include "store/note_text.h"
#include "store/notes_file.h"
#include "store/notes_image.h"
#include "store/record_delete.h"
#include "store/record_table.h"

using namespace quorva;

namespace {

Record card(const std::string& name, std::uint8_t link = kBlankNoteLink) {
    Record record = makeBlankRecord();
    record.setLine(1, name);
    record.setNoteLink(link);
    return record;
}

// Concatenates kRecordSize bytes of each record in the given order; this is the on-disk image that
// openDataFile reads and that the save checks compare against.
std::string bytesOf(std::initializer_list<Record> records) {
    std::string bytes;
    for (const Record& record : records) bytes.append(record.bytes.data(), kRecordSize);
    return bytes;
}

// A falsy result from replaceFileAtomically means success. The ASSERT ends only this helper on
// failure, and the calling test goes on.
void writeFile(const std::string& name, const std::string& content) {
    ASSERT_FALSE(replaceFileAtomically(name, content, kPrivateFileMode));
}

// Each test in a scratch directory of its own.
class StoreTest : public ::testing::Test {
protected:
    // mkdtemp fills in the XXXXXX part in place, so pattern becomes the new directory's path.
    // Changing into that directory makes every relative name, such as ADDRESS.QVR and the backups,
    // land in it.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorva-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(scratch_);
        file.records.reset(file.recordLimit);
    }
    // The card file lock is released before the directory it lives in is left and removed.
    void TearDown() override {
        file.cardFileLock.release();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(scratch_);
    }
    // Opening through openDataFile also writes ADDRESS.$$L, as the save test reads back.
    void open(const std::string& content) {
        writeFile("ADDRESS.QVR", content);
        file.dataFileName = "ADDRESS.QVR";
        openDataFile(file);
    }

    CardFile file;
    NoteText notes;

private:
    std::filesystem::path scratch_;
    std::filesystem::path previous_;
};

TEST_F(StoreTest, TableGrowsOnlyUpToItsLimit) {
    // A limit of 3 with 2 cards leaves room for exactly one more card.
    file.recordLimit = 3;
    file.records.reset(file.recordLimit);
    file.recordCount = 2;
    file.records[1] = card("one");
    file.records[2] = card("two");
    file.currentRecord = 1;

    // Inserting at current record 1 shifts "one" to slot 2 and "two" to slot 3, and puts a blank
    // card at slot 1. The count then reaches the limit, so both insert and append refuse.
    EXPECT_EQ(insertBlankRecord(file), RecordRoom::Enough);
    EXPECT_EQ(file.recordCount, 3);
    EXPECT_EQ(file.records[1], makeBlankRecord());
    EXPECT_EQ(file.records[2].line(1).substr(0, 3), "one");
    EXPECT_EQ(file.records[3].line(1).substr(0, 3), "two");

    EXPECT_EQ(insertBlankRecord(file), RecordRoom::LimitReached);
    EXPECT_EQ(appendBlankRecord(file), RecordRoom::LimitReached);
    EXPECT_EQ(file.recordCount, 3);

    file.currentRecord = 4;  // one past the limit is taken back
    EXPECT_EQ(placeCurrentRecord(file), RecordRoom::LimitReached);
    EXPECT_EQ(file.currentRecord, 3);
}

// With the default limit, appending makes the new blank card 2 current. Placing the current record
// at 4 raises the count to 4 and leaves card 4 blank.
TEST_F(StoreTest, AppendedAndPlacedRecordsStartBlank) {
    file.recordCount = 1;
    file.records[1] = card("one");
    EXPECT_EQ(appendBlankRecord(file), RecordRoom::Enough);
    EXPECT_EQ(file.currentRecord, 2);
    EXPECT_EQ(file.records[2], makeBlankRecord());
    file.currentRecord = 4;
    EXPECT_EQ(placeCurrentRecord(file), RecordRoom::Enough);
    EXPECT_EQ(file.recordCount, 4);
    EXPECT_EQ(file.records[4], makeBlankRecord());
}

TEST_F(StoreTest, SaveWritesBackTheBytesOpenedAndBacksThemUp) {
    const std::string bytes = bytesOf({card("Ann"), card("Bob")});
    open(bytes);
    ASSERT_EQ(file.recordCount, 2);
    EXPECT_EQ(openingProblemOf(file), OpeningProblem::None);
    // backupLength equals the byte length of the opened file, here two records.
    EXPECT_EQ(file.backupLength, static_cast<long long>(bytes.size()));
    EXPECT_EQ(readWholeFile("ADDRESS.$$L"), bytes);

    // The save writes the edited table, while $$L still holds the bytes as they were first opened.
    file.records[2].setLine(2, "changed");
    EXPECT_EQ(writeCardFiles(file), SaveOutcome::Saved);
    EXPECT_EQ(readWholeFile("ADDRESS.QVR"), bytesOf({file.records[1], file.records[2]}));
    EXPECT_EQ(readWholeFile("ADDRESS.$$L"), bytes) << "the backup keeps the file as opened";
}

TEST_F(StoreTest, SaveRefusesAFileReplacedSinceItWasRead) {
    open(bytesOf({card("Ann")}));
    // The file is replaced on disk between opening and saving. The save reports ChangedOnDisk and
    // leaves the other content untouched.
    writeFile("ADDRESS.QVR", bytesOf({card("Someone else")}));
    EXPECT_EQ(writeCardFiles(file), SaveOutcome::ChangedOnDisk);
    EXPECT_EQ(readWholeFile("ADDRESS.QVR"), bytesOf({card("Someone else")}));
}

TEST_F(StoreTest, BackupOfAFileWithoutAWholeRecordIsMadeOnlyWhenAsked) {
    // "short" is 5 bytes; the test treats it as a file without a whole record.
    writeFile("DATA.QVR", "short");
    writeFile("DATA.qvn", "notes");
    const BackupNames names{"DATA.QVR", "DATA.qvn", "DATA.$$L", "DATA.$$N"};

    // Skip makes no data backup and reports neither an error nor a length. BackUp copies both
    // files and reports 5 as the data length.
    BackupResult skipped = writeBackupsOf(names, ShortDataFile::Skip);
    EXPECT_FALSE(skipped.error);
    EXPECT_FALSE(skipped.dataLength);
    EXPECT_FALSE(fileExists("DATA.$$L"));

    BackupResult made = writeBackupsOf(names, ShortDataFile::BackUp);
    EXPECT_FALSE(made.error);
    EXPECT_EQ(made.dataLength, 5);
    EXPECT_EQ(readWholeFile("DATA.$$L"), "short");
    EXPECT_EQ(readWholeFile("DATA.$$N"), "notes");

    // Source files that do not exist give no error and no length.
    const BackupResult missing =
        writeBackupsOf({"NONE.QVR", "NONE.qvn", "NONE.$$L", "NONE.$$N"}, ShortDataFile::BackUp);
    EXPECT_FALSE(missing.error);
    EXPECT_FALSE(missing.dataLength);
}

TEST_F(StoreTest, RemovingACardTakesItsNoteAndRenumbersTheOtherLinks) {
    std::string image;
    // Three note blocks are filled with '1', '2' and '3', and the three cards link to them in
    // order.
    for (int block = 1; block <= 3; ++block) putNoteBlock(image, block, std::string(kNoteBlockSize, char('0' + block)));
    writeFile("ADDRESS.qvn", image);
    open(bytesOf({card("Ann", kFirstNoteLink), card("Bob", kFirstNoteLink + 1), card("Cy", kFirstNoteLink + 2)}));
    file.currentRecord = 2;

    // A falsy result means success. Removing Bob drops block 2, so Cy's link moves down by one and
    // the new block 2 holds '3'. The change stays in notesImage, and file.modified marks it for
    // the save.
    EXPECT_FALSE(removeRecord(file, notes));
    ASSERT_EQ(file.recordCount, 2);
    EXPECT_EQ(file.records[1].noteLink(), kFirstNoteLink);
    EXPECT_EQ(file.records[2].noteLink(), kFirstNoteLink + 1);
    ASSERT_TRUE(file.notesImage);
    EXPECT_EQ(noteBlocksIn(*file.notesImage), 2);
    EXPECT_EQ(noteBlockOf(*file.notesImage, 2)[0], '3');
    EXPECT_EQ(readWholeFile("ADDRESS.qvn"), image) << "the notes on disk wait for the save";
    EXPECT_TRUE(file.modified);
}

TEST_F(StoreTest, RemovingACardKeepsItWhenTheNotesCannotBeRead) {
    // A directory in place of the notes file cannot be read. removeRecord then returns an error,
    // keeps Ann, and loads no notes image.
    std::filesystem::create_directory("ADDRESS.qvn");
    open(bytesOf({card("Ann", kFirstNoteLink)}));
    EXPECT_TRUE(removeRecord(file, notes));
    EXPECT_EQ(file.recordCount, 1);
    EXPECT_EQ(file.records[1].line(1).substr(0, 3), "Ann");
    EXPECT_FALSE(file.notesImage);
}

TEST_F(StoreTest, CapturedCardsComeBackWithoutTheirNotes) {
    ASSERT_FALSE(captureIntoFile(card("Ann", kFirstNoteLink), kPrivateFileMode));
    ASSERT_FALSE(captureIntoFile(card("Bob"), kPrivateFileMode));
    // A limit of 2 with 1 card leaves room for one of the two captured cards. Ann, captured first,
    // is the one taken, and her note link is reset to blank.
    file.recordLimit = 2;
    file.recordCount = 1;
    file.records[1] = card("Own");

    const CaptureTaken taken = takeCaptureRecords(file);
    EXPECT_EQ(taken.captured, 2);
    EXPECT_EQ(taken.taken, 1) << "only as many as the table has room for";
    EXPECT_EQ(file.recordCount, 2);
    EXPECT_EQ(file.records[2].line(1).substr(0, 3), "Ann");
    EXPECT_EQ(file.records[2].noteLink(), kBlankNoteLink);
}

TEST_F(StoreTest, CaptureFileIsNeverRenamedOverAnotherFile) {
    // The name "moved" ends up as MOVED.QVR. TAKEN.QVR already exists, so the rename is refused
    // with file_exists and the existing file keeps its content.
    EXPECT_FALSE(renameCaptureFileTo("empty")) << "nothing captured: nothing to rename";
    ASSERT_FALSE(captureIntoFile(card("Ann"), kPrivateFileMode));
    writeFile("TAKEN.QVR", "mine");
    EXPECT_EQ(renameCaptureFileTo("taken"), std::errc::file_exists);
    EXPECT_EQ(readWholeFile("TAKEN.QVR"), "mine");
    EXPECT_FALSE(renameCaptureFileTo("moved"));
    EXPECT_EQ(readWholeFile("MOVED.QVR"), bytesOf({card("Ann")}));
}

TEST_F(StoreTest, NotesFileWrittenInPlaceReportsAMissingFile) {
    // A missing file is not opened, and writeBlock reports no_such_file_or_directory.
    NotesFileHandle missing("NONE.qvn");
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.writeBlock(1, blankNoteBlock()), std::errc::no_such_file_or_directory);

    writeFile("ADDRESS.qvn", "");
    NotesFileHandle handle("ADDRESS.qvn");
    // Writing block 2 into an empty file grows it to two blocks, and block 1 reads back as a blank
    // block.
    EXPECT_FALSE(handle.writeBlock(2, std::string(kNoteBlockSize, 'x')));
    EXPECT_EQ(handle.length(), 2 * kNoteBlockSize) << "a blank block fills the gap";
    EXPECT_EQ(handle.readBlock(1), blankNoteBlock());
}

}  // namespace
