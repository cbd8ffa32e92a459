// The data file, the default-file file, saving and the backups.
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "files/file_results.h"
#include "store/data_file.h"
#include "store/journal.h"
#include "testkit.h"

namespace quorva {
namespace {

using namespace testkit;

// The first eight characters are taken before anything is dropped, so 'A B C D E F' keeps 'A B C D
// ' and gives 'ABCD', and 'C:\DATA\X' gives 'CDATA'. Spaces, ':', '\' and byte 0x82 are dropped,
// letters are upper-cased, '-' and '_' stay, and the name ends at a dot. An empty result, as from
// '' or '.QVR', becomes 'ADDRESS'.
TEST(MakeBaseName, KeepsUpToEightNameCharactersBeforeTheDot) {
    const struct {
        const char* text;
        const char* base;
    } cases[] = {
        {"myfile", "MYFILE"},     {"A B C D E F", "ABCD"},     {"C:\\DATA\\X", "CDATA"}, {"NEW.TXT", "NEW"},
        {"        ", "ADDRESS"}, {"", "ADDRESS"},             {".QVR", "ADDRESS"},      {"my-file.txt", "MY-FILE"},
        {"under_sc", "UNDER_SC"}, {"LONGNAME1.QVR", "LONGNAME"}, {"caf\x82 1", "CAF1"},  {"ADDRESS.QVR", "ADDRESS"},
    };
    for (const auto& c : cases) EXPECT_EQ(makeBaseName(c.text), c.base) << '"' << c.text << '"';
}

TEST(SiblingName, ReplacesTheExtension) {
    EXPECT_EQ(siblingName("ADDRESS.QVR", "qvn"), "ADDRESS.qvn");
    EXPECT_EQ(siblingName("A.QVR", "$$L"), "A.$$L");
    // A name with no dot gives just the new extension.
    EXPECT_EQ(siblingName("AB", "$$N"), "$$N");
}

class DataFileTest : public SessionTest {
protected:
    // Opens `name` the way the re-open check does.
    void open(const std::string& name = "ADDRESS.QVR") {
        // Clearing the table first makes slots beyond what the file fills compare equal to
        // Record{} in the tests below.
        s.records.reset(s.recordLimit);
        s.dataFileName = name;
        openDataFile(s);
        showOpenedFile(s, s);
    }
    // Each record's kRecordSize raw bytes are concatenated, the form the file holds on disk.
    std::string bytesOf(const std::vector<Record>& records) {
        std::string bytes;
        for (const Record& r : records) bytes.append(r.bytes.data(), kRecordSize);
        return bytes;
    }
};

TEST_F(DataFileTest, OpenAndSaveGiveBackTheSameBytes) {
    std::vector<Record> records = {card({"Ann"}, {"memo a"}), card({"Bob"}, {}, 10), card({"\x01\xFF odd bytes"}, {}, 0)};
    // A zero byte at offset 200 checks that records are carried as raw bytes and not cut at the
    // first NUL.
    records[2].bytes[200] = '\0';
    writeDataFile("ADDRESS.QVR", records);
    writeFile("tempfile.$$$", std::string(5000, 'z'));  // a stale file of an older version stays unread
    s.modified = true;
    open();
    EXPECT_EQ(s.recordCount, 3);
    EXPECT_EQ(s.currentRecord, 1);
    EXPECT_FALSE(s.modified);
    // The table is indexed from 1, so slot 2 holds the vector's element 1.
    EXPECT_EQ(s.records[2], records[1]);
    EXPECT_EQ(text(12, 68, 11), "ADDRESS.QVR");
    EXPECT_EQ(text(10, 68, 12), currentWorkingDirectory().substr(0, 12));

    s.modified = true;
    EXPECT_TRUE(saveDataFile(s, s));
    EXPECT_FALSE(s.modified);
    EXPECT_EQ(readFile("ADDRESS.QVR"), bytesOf(records));
    EXPECT_EQ(readFile("tempfile.$$$"), std::string(5000, 'z'));
}

TEST_F(DataFileTest, NamesAreFoundIgnoringCase) {
    writeDataFile("address.qvr", {card({"Lower case name"})});
    writeFile("Address.QVN", std::string(1617, 'n'));
    open("address.qvr");
    // The stored name is upper-cased, yet the save writes to the file that exists, so no second
    // file appears beside it.
    EXPECT_EQ(s.dataFileName, "ADDRESS.QVR");
    EXPECT_EQ(s.recordCount, 1);
    EXPECT_EQ(readFile("ADDRESS.$$L"), readFile("address.qvr"));
    EXPECT_EQ(readFile("ADDRESS.$$N"), std::string(1617, 'n'));
    s.records[1].setLine(1, "Saved");
    ASSERT_TRUE(saveDataFile(s, s));
    EXPECT_FALSE(std::filesystem::exists("ADDRESS.QVR")) << "saved over the existing file, not beside it";
    EXPECT_EQ(readDataFile("address.qvr")[0].line(1).substr(0, 5), "Saved");
}

TEST_F(DataFileTest, PartialRecordIsDroppedAtTheNextSave) {
    std::string bytes = bytesOf({card({"One"}), card({"Two"})}) + std::string(88, 'p');
    writeFile("ADDRESS.QVR", bytes);
    open();
    EXPECT_EQ(s.recordCount, 2);
    // 2 records of 256 bytes and 88 stray ones give 600 bytes; the backup copies all 600, but the
    // save writes back only the whole 512.
    EXPECT_EQ(s.records[3], Record{}) << "the partial record's bytes stay out of the table";
    EXPECT_EQ(readFile("ADDRESS.$$L").size(), 600u);
    ASSERT_TRUE(saveDataFile(s, s));
    EXPECT_EQ(readFile("ADDRESS.QVR"), bytes.substr(0, 512));
}

TEST_F(DataFileTest, NewFileStaysEmptyUntilSaved) {
    s.modified = true;
    open("NEWCARDS.QVR");
    EXPECT_EQ(s.recordCount, 0);
    EXPECT_TRUE(s.modified) << "an empty file leaves the flag alone";
    // Opening a name that does not exist creates a zero-length file and makes no backup of it.
    EXPECT_TRUE(std::filesystem::exists("NEWCARDS.QVR"));
    EXPECT_EQ(fileLength("NEWCARDS.QVR"), 0);
    EXPECT_FALSE(std::filesystem::exists("NEWCARDS.$$L"));
    // Slot 2 receives the blank lines only; its memos and link stay zero bytes.
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(s.records[2].line(n), makeBlankRecord().line(n));
    EXPECT_EQ(s.records[2].memo(1), std::string(20, '\0'));
    EXPECT_EQ(s.records[2].noteLink(), 0);
}

TEST_F(DataFileTest, EmptyFileBecomesOneBlankRecordInTheMainLoop) {
    EXPECT_FALSE(runProgram());
    EXPECT_EQ(s.recordCount, 1);
    EXPECT_EQ(s.records[1], makeBlankRecord());
    // An empty file goes into the main loop and comes out holding one blank record, with note link
    // 9.
    EXPECT_EQ(s.records[1].noteLink(), 9);
}

TEST_F(DataFileTest, SaveWritesExactlyTheRecordsInTheTable) {
    writeDataFile("ADDRESS.QVR", std::vector<Record>(5, card({"Old"})));
    open();
    s.recordCount = 3;
    s.records[3] = card({"Third"});
    ASSERT_TRUE(saveDataFile(s, s));
    const auto saved = readDataFile("ADDRESS.QVR");
    // The file held 5 records, but recordCount was cut to 3, so the save writes 3 × 256 = 768
    // bytes.
    ASSERT_EQ(fileLength("ADDRESS.QVR"), 768);
    EXPECT_EQ(saved[2], card({"Third"}));
}

TEST_F(DataFileTest, BackupsCopyTheFilesAsOpened) {
    writeDataFile("ADDRESS.QVR", {card({"As opened"})});
    writeFile("ADDRESS.$$N", "notes of an earlier session");
    open();
    // With no notes file, opening deletes the stale notes backup rather than keeping one of an
    // earlier session.
    EXPECT_FALSE(std::filesystem::exists("ADDRESS.$$N")) << "no notes file, no notes backup";
    EXPECT_EQ(s.notesFileName, "ADDRESS.qvn");
    const std::string opened = readFile("ADDRESS.QVR");
    s.records[1].setLine(1, "Changed");
    ASSERT_TRUE(saveDataFile(s, s));
    EXPECT_EQ(readFile("ADDRESS.$$L"), opened) << "a save leaves the backup alone";
    // Only makeBackups refreshes the backup, from the file as it now stands.
    makeBackups(s, s);
    EXPECT_EQ(readFile("ADDRESS.$$L"), readFile("ADDRESS.QVR"));
}

TEST_F(DataFileTest, SaveAndBackupsKeepThePermissionsOfAPrivateFile) {
    writeDataFile("ADDRESS.QVR", {card({"Private"})});
    writeFile("ADDRESS.qvn", std::string(1617, ' '));
    ::chmod("ADDRESS.QVR", 0600);
    ::chmod("ADDRESS.qvn", 0600);
    writeFile("tempfile.$$$", "stale");  // a leftover's own mode does not carry over
    ::chmod("tempfile.$$$", 0644);
    open();
    ASSERT_TRUE(saveDataFile(s, s));
    for (const char* name : {"ADDRESS.QVR", "ADDRESS.$$L", "ADDRESS.$$N"}) {
        struct stat info{};
        ASSERT_EQ(::stat(name, &info), 0) << name;
        // Only the permission bits are compared, so the 0644 leftover's mode must not carry over.
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
}

TEST_F(DataFileTest, CopyFileReplacesTheWholeDestination) {
    std::string source;
    for (int i = 0; i < 10000; ++i) source += static_cast<char>(i % 251);
    writeFile("SRC", source);
    writeFile("DST", std::string(20000, 'd'));
    // The call returns an error code that is empty on success. The 20000-byte destination is
    // wholly replaced by the 10000-byte source, and no tail of the old content is left.
    EXPECT_FALSE(copyFileAtomically("SRC", "DST", kPrivateFileMode));
    EXPECT_EQ(readFile("DST"), source);
    writeFile("EMPTY", "");
    EXPECT_FALSE(copyFileAtomically("EMPTY", "DST", kPrivateFileMode));
    EXPECT_EQ(fileLength("DST"), 0);
    // A missing source reports no_such_file_or_directory and leaves no destination behind.
    EXPECT_EQ(copyFileAtomically("MISSING", "DST2", kPrivateFileMode), std::errc::no_such_file_or_directory);
    EXPECT_FALSE(std::filesystem::exists("DST2"));
}

TEST_F(DataFileTest, FailedSaveLeavesTheOldFileAndTheFlag) {
    writeDataFile("ADDRESS.QVR", {card({"Kept"})});
    open();
    s.records[1].setLine(1, "Lost?");
    s.modified = true;
    {
        // The scope ends the limit before the checks, so only the save runs under it; one 256-byte
        // record cannot fit in 100 bytes.
        FileSizeLimit diskFull(100);
        EXPECT_FALSE(saveDataFile(s, s));
    }
    EXPECT_TRUE(s.modified);
    EXPECT_EQ(readDataFile("ADDRESS.QVR")[0], card({"Kept"}));
    EXPECT_EQ(s.records[1].line(1).substr(0, 5), "Lost?");
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_EQ(text(23, 3, 19), "ERROR - NOT SAVED! ");
    EXPECT_EQ(attr(23, 3), 0x7F);
    // After the red message the text colour goes back to 0x70.
    EXPECT_EQ(s.textColour, 0x70);
}

TEST_F(DataFileTest, AFileThatCannotBeReadIsNeverSavedOver) {
    // A directory stands in for a file the user may not read (as root every
    // plain file is readable); the program says so and opens no cards.
    std::filesystem::create_directory("ADDRESS.QVR");
    keys({keys::F7});
    EXPECT_FALSE(runProgram());
    EXPECT_EQ(s.unreadableDataFile, "ADDRESS.QVR");
    EXPECT_EQ(text(23, 3, 19), "ERROR - NOT SAVED! ");
    EXPECT_TRUE(std::filesystem::is_directory("ADDRESS.QVR"));

    // Whatever made the file unreadable, its bytes are never replaced by the table.
    writeDataFile("OTHER.QVR", {card({"Unseen"})});
    s.dataFileName = "OTHER.QVR";
    // Marking OTHER.QVR unreadable makes the save refuse it even though the file is readable.
    s.unreadableDataFile = "OTHER.QVR";
    s.records[1] = card({"Typed"});
    s.recordCount = 1;
    EXPECT_FALSE(saveDataFile(s, s));
    EXPECT_EQ(readDataFile("OTHER.QVR")[0], card({"Unseen"}));
    // Saving the cards under another name is still possible.
    s.dataFileName = "NEW.QVR";
    // A different name lifts the refusal, since it applies only to the file marked unreadable.
    EXPECT_TRUE(saveDataFile(s, s));
    EXPECT_EQ(readDataFile("NEW.QVR")[0], card({"Typed"}));
}

TEST_F(DataFileTest, UnreadableFileIsReportedWhenOpened) {
    std::filesystem::create_directory("ADDRESS.QVR");
    EXPECT_FALSE(runProgram());
    EXPECT_EQ(text(23, 3, 19), "Can't Read File    ");
    EXPECT_EQ(console.alertTones(), 1);
}

TEST_F(DataFileTest, RecordsBeyondTheTableSurviveASave) {
    std::vector<Record> records;
    for (int k = 1; k <= 1005; ++k) records.push_back(card({"Card " + std::to_string(k)}));
    writeDataFile("ADDRESS.QVR", records);
    EXPECT_FALSE(runProgram());
    // 1005 records on disk: the table takes 1002, and the other 3 go into dataFileTail.
    EXPECT_EQ(s.recordCount, 1002);
    EXPECT_EQ(s.records[1002], records[1001]);
    EXPECT_EQ(text(23, 3, 19), "Over 1002 Records! ");
    EXPECT_EQ(console.alertTones(), 1);

    // Deleting a shown record moves the kept ones up; none of them is lost.
    s.recordCount = 1001;
    ASSERT_TRUE(saveDataFile(s, s));
    const auto saved = readDataFile("ADDRESS.QVR");
    // The table writes 1001 cards and the tail writes 3 after them, 1004 in all. The table's last
    // card, records[1001], is dropped, so saved[1001] is records[1002], the first card of the
    // tail.
    ASSERT_EQ(saved.size(), 1004u);
    EXPECT_EQ(saved[1000], records[1000]);
    EXPECT_EQ(saved[1001], records[1002]);
    EXPECT_EQ(saved[1003], records[1004]);

    // Opening another file forgets them.
    open("OTHER.QVR");
    EXPECT_TRUE(s.dataFileTail.empty());
}

TEST_F(DataFileTest, FilesAroundTheTablesEdgeOpenAndSaveWhole) {
    // The table holds recordLimit + 1 records; the rest of the file is kept
    // aside, whole records only, and a save writes both back in order.
    const int held = s.recordLimit + 1;
    const struct {
        int records;
        int partialBytes;
    } cases[] = {{held - 1, 0}, {held, 0}, {held, 100}, {held + 1, 0}, {held + 3, 255}};
    for (const auto& c : cases) {
        std::string bytes;
        for (int k = 1; k <= c.records; ++k) bytes.append(card({"Card " + std::to_string(k)}).bytes.data(), kRecordSize);
        const std::string whole = bytes;
        bytes += std::string(static_cast<std::size_t>(c.partialBytes), 'p');
        writeFile("ADDRESS.QVR", bytes);
        open();
        const std::string context = std::to_string(c.records) + " records + " + std::to_string(c.partialBytes);
        // At exactly held records the tail is empty; at held + 3 it holds 3 × kRecordSize bytes,
        // and the 255 partial bytes are kept in neither.
        EXPECT_EQ(s.recordCount, std::min(c.records, held)) << context;
        EXPECT_EQ(s.dataFileTail.size(), static_cast<std::size_t>(std::max(c.records - held, 0)) * kRecordSize)
            << context;
        EXPECT_EQ(s.records[held + 1], Record{}) << context << ": the spare slot stays zero";
        if (c.records < held) {
            EXPECT_EQ(s.records[c.records + 1], Record{}) << context;
        }
        s.modified = true;
        ASSERT_TRUE(saveDataFile(s, s)) << context;
        // The save must give back the whole records in their order and drop the partial bytes.
        EXPECT_TRUE(readFile("ADDRESS.QVR") == whole) << context;
    }
}

TEST_F(DataFileTest, DefaultNameIsReadFromTheDefaultFile) {
    // With no default file, eight spaces come back and a lower-case quorva.dfl is created.
    EXPECT_EQ(readDefaultName(), "        ");
    EXPECT_TRUE(std::filesystem::exists("quorva.dfl"));
    writeFile("QUORVA.DFL", "CARDS   \r\nMy phone list\r\n");
    std::filesystem::remove("quorva.dfl");
    // The name is found in either case and read as the first eight characters of the first line,
    // before the CR LF.
    EXPECT_EQ(readDefaultName(), "CARDS   ");
}

TEST_F(DataFileTest, DirectoriesWhereFilesBelongDoNotEndTheProgram) {
    for (const char* name : {"quorva.dfl", "ADDRESS.QVR", "CAPTURE.QVR"}) std::filesystem::create_directory(name);
    // Capture Menu, Append Capture Records: nothing to read; then F7.
    keys({'c', keys::Enter, keys::Down, keys::Enter, keys::F7});
    // Even with directories standing at all three names, the program ends normally with one blank
    // card, and only the save at F7 fails.
    EXPECT_FALSE(runProgram());
    EXPECT_EQ(s.dataFileName, "ADDRESS.QVR");
    EXPECT_EQ(s.recordCount, 1);
    EXPECT_EQ(text(23, 3, 19), "ERROR - NOT SAVED! ");
}

// A save an earlier run was cut off in: the opening says what it did with
// its journal. One that is not ours to carry out changes nothing, not even
// a journal of the earlier format that would remove the card file, and the
// next save writes its own in its place.
TEST_F(DataFileTest, TheOpeningTellsWhatBecameOfAnEarlierSave) {
    const std::string cards = bytesOf({card({"On disk"})});
    const std::string newCards = bytesOf({card({"Journalled"}), card({"Two"})});
    // journalOf writes a temporary file beside the card file and a journal giving its path, the
    // card file's name, and the content's size and checksum. Truncating the temporary file to zero
    // makes its content no longer match that size and checksum.
    auto journalOf = [](const std::string& content, bool lost) {
        const TemporaryFile temporary = writeTemporaryBeside("ADDRESS.QVR", content, kPrivateFileMode);
        ContentChecksum sum;
        sum.add(content);
        if (lost) std::filesystem::resize_file(temporary.path, 0);  // its content never reached the disk
        return encodeJournal(std::vector<JournalEntry>{{temporary.path, "ADDRESS.QVR", sum.size(), sum.value()}});
    };
    const struct {
        const char* what;
        std::function<std::string()> journal;
        const char* message;
        const std::string& cardsOpened;
    } cases[] = {
        {"finished", [&] { return journalOf(newCards, false); }, "Last Save Finished ", newCards},
        {"undone", [&] { return journalOf(newCards, true); }, "Last Save Undone   ", cards},
        {"refused", [] { return std::string("D\0ADDRESS.QVR\0E\0", 16); }, "$$J File Refused!  ", cards},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("ADDRESS.QVR", cards);
        writeFile("ADDRESS.$$J", c.journal());
        // The lock taken by the previous open is released, so each pass opens the card file as a
        // new run would.
        s.cardFileLock.release();
        open();
        reportOpeningProblems(s, s);
        EXPECT_EQ(text(23, 3, 19), c.message);
        EXPECT_EQ(readFile("ADDRESS.QVR"), c.cardsOpened);
        // A refused journal stays on disk untouched; the other two are removed by the opening.
        EXPECT_EQ(std::filesystem::exists("ADDRESS.$$J"), std::string(c.what) == "refused");
        ASSERT_TRUE(saveDataFile(s, s));
        EXPECT_EQ(readFile("ADDRESS.QVR"), c.cardsOpened);
        // The save writes the cards as opened and leaves no journal behind in any of the three
        // cases.
        EXPECT_FALSE(std::filesystem::exists("ADDRESS.$$J"));
    }
}

}  // namespace
}  // namespace quorva
