// The journal that makes a save of a card file's pair one step, and the one
// save routine every writer of a card file goes through.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "platform/atomic_file.h"
#include "store/card_file_names.h"
#include "store/card_file_save.h"
#include "store/journal.h"
#include "testkit.h"

namespace quorva {
namespace {

using testkit::readFile;
using testkit::writeFile;

// rfind with start position 0 can only match at the front, so this is a prefix test for ".qv-".
// Only file names are returned, not paths.
std::vector<std::string> temporariesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        if (entry.path().filename().string().rfind(".qv-", 0) == 0) names.push_back(entry.path().filename());
    return names;
}

class JournalTest : public ::testing::Test {
protected:
    // Each test starts from a known old pair, which expectOldPair checks for later.
    JournalTest() {
        writeFile("C.QVR", "old data");
        writeFile("C.qvn", "old notes");
        names = cardFileNamesOf("C");
    }

    // One of our temporaries beside `target`, as the journal records it.
    static JournalEntry temporaryFor(const std::string& target, const std::string& content) {
        // The temporary is created with private permissions beside its target. The entry records
        // its path, target, byte count and checksum, which roll-forward uses to check that the
        // temporary is whole.
        const TemporaryFile temporary = writeTemporaryBeside(target, content, kPrivateFileMode);
        EXPECT_FALSE(temporary.error);
        ContentChecksum sum;
        sum.add(content);
        return {temporary.path, target, sum.size(), sum.value()};
    }

    // Writes the encoded entries under the journal name that rollForwardJournal looks for, C.$$J.
    void writeJournal(const std::vector<JournalEntry>& entries) { writeFile("C.$$J", encodeJournal(entries)); }

    void expectOldPair() {
        EXPECT_EQ(readFile("C.QVR"), "old data");
        EXPECT_EQ(readFile("C.qvn"), "old notes");
    }

    testkit::ScratchDirectory dir;
    CardFileNames names;
};

TEST_F(JournalTest, AJournalIsReadBackAsItWasWritten) {
    const std::vector<JournalEntry> entries = {{"./.qv-0123456789abcdef.tmp", "C.QVR", 8, 0xfeedULL},
                                               {"./.qv-fedcba9876543210.tmp", "C.qvn", 0, ~0ULL}};
    // A round trip must give back equal entries.
    EXPECT_EQ(decodeJournal(encodeJournal(entries)), entries);
    const std::string whole = encodeJournal(entries);
    // Every truncation, even one missing only the last byte, and any trailing byte must be
    // rejected. Decoding accepts only the exact encoded length.
    for (std::size_t cut : {std::size_t{0}, std::size_t{5}, whole.size() - 2, whole.size() - 1})
        EXPECT_FALSE(decodeJournal(whole.substr(0, cut))) << "cut to " << cut;
    EXPECT_FALSE(decodeJournal(whole + "x"));
}

// However far the renames got before the program was stopped, the journal
// completes the new pair.
TEST_F(JournalTest, ACommitCutShortIsFinishedWhereverItStopped) {
    // renamed counts how many entries were already moved onto their targets before the stop, from
    // 0 (journal written, nothing renamed) to 3 (all renamed, journal left behind).
    for (int renamed = 0; renamed <= 3; ++renamed) {
        SCOPED_TRACE(std::to_string(renamed) + " renamed");
        writeFile("C.QVR", "old data");
        writeFile("C.qvn", "old notes");
        // The data file comes last in this order, so it is the final rename of a commit.
        const std::vector<JournalEntry> entries = {temporaryFor("C.qvn", "new notes"),
                                                   temporaryFor("C.qvs", "new sidecar"),
                                                   temporaryFor("C.QVR", "new data")};
        writeJournal(entries);
        // Renaming by hand makes the temporary vanish, as a completed rename would, so
        // roll-forward must treat a missing temporary whose target already holds its content as
        // done.
        for (int i = 0; i < renamed; ++i) ASSERT_EQ(std::rename(entries[i].temporary.c_str(), entries[i].target.c_str()), 0);
        const RollForward done = rollForwardJournal(cardFileNamesOf("C"));
        EXPECT_EQ(done.outcome, JournalOutcome::Finished);
        EXPECT_EQ(readFile("C.QVR"), "new data");
        EXPECT_EQ(readFile("C.qvn"), "new notes");
        EXPECT_EQ(readFile("C.qvs"), "new sidecar");
        EXPECT_FALSE(std::filesystem::exists("C.$$J"));
        EXPECT_TRUE(temporariesIn(".").empty());
        // The sidecar did not exist before, so it is removed to start the next round from the same
        // state.
        std::filesystem::remove("C.qvs");
    }
    // With no journal left, a further roll-forward finds nothing to do.
    EXPECT_EQ(rollForwardJournal(names).outcome, JournalOutcome::None);
}

// A power failure can take a temporary's content or its name from the disk
// while the journal stays: before anything was renamed, the old pair is kept.
TEST_F(JournalTest, AJournalWhoseNewFilesAreNotAllOnDiskIsUndoneWhole) {
    // Each case damages the data file's temporary (entries[1]) while nothing has been renamed yet.
    const struct {
        const char* what;
        std::function<void(const JournalEntry&)> damage;
    } cases[] = {
        {"name lost", [](const JournalEntry& data) { std::filesystem::remove(data.temporary); }},
        {"content lost", [](const JournalEntry& data) { std::filesystem::resize_file(data.temporary, 0); }},
        {"content never written", [](const JournalEntry& data) {
             // Zeros of the recorded size pass a size check but not the checksum, so the checksum
             // is what finds this case.
             writeFile(data.temporary, std::string(data.size, '\0'));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<JournalEntry> entries = {temporaryFor("C.qvn", "new notes"), temporaryFor("C.QVR", "new data")};
        writeJournal(entries);
        c.damage(entries[1]);
        // Discarded means the old pair stays and the journal and all its temporaries are deleted.
        EXPECT_EQ(rollForwardJournal(names).outcome, JournalOutcome::Discarded);
        expectOldPair();
        EXPECT_FALSE(std::filesystem::exists("C.$$J"));
        EXPECT_TRUE(temporariesIn(".").empty()) << "its temporaries go with it";
    }
}

// The notes are already renamed but the data temporary is gone. The commit can be neither finished
// nor undone, so roll-forward refuses and keeps the journal rather than guess.
TEST_F(JournalTest, HalfAPairIsNeverInstalledAndTheJournalStaysToBeSeen) {
    const std::vector<JournalEntry> entries = {temporaryFor("C.qvn", "new notes"), temporaryFor("C.QVR", "new data")};
    writeJournal(entries);
    ASSERT_EQ(std::rename(entries[0].temporary.c_str(), "C.qvn"), 0);
    std::filesystem::remove(entries[1].temporary);
    EXPECT_EQ(rollForwardJournal(names).outcome, JournalOutcome::Refused);
    EXPECT_EQ(readFile("C.qvn"), "new notes");
    EXPECT_EQ(readFile("C.QVR"), "old data");
    EXPECT_TRUE(std::filesystem::exists("C.$$J"));
}

// A journal may only rename our own temporaries, each onto the file of the
// pair beside it; anything else is refused whole and nothing is touched.
TEST_F(JournalTest, AnyOtherJournalIsRefusedWholeAndChangesNothing) {
    // A directory beside the scratch one holds a file with a temporary's name, to check that a
    // journal cannot reach outside the card file's directory.
    const std::string outside = dir.path() + "-outside";
    std::filesystem::create_directory(outside);
    writeFile(outside + "/.qv-0123456789abcdef.tmp", "planted");
    writeFile("precious", "precious");
    const JournalEntry notes = temporaryFor("C.qvn", "new notes");
    JournalEntry data = temporaryFor("C.QVR", "new data");
    // Builds a journal of the valid notes entry plus a changed copy of the data entry. Each case
    // then differs from a good journal in one way only.
    auto with = [&](std::function<void(JournalEntry&)> change) {
        JournalEntry entry = data;
        change(entry);
        return encodeJournal(std::vector<JournalEntry>{notes, entry});
    };
    const struct {
        const char* what;
        std::string journal;
    } cases[] = {
        {"a removal of the data file (the earlier format)", std::string("D\0C.QVR\0E\0", 10)},
        {"a rename of the earlier format", std::string("R\0", 2) + data.temporary + '\0' + "C.QVR" + '\0' + "E" + '\0'},
        {"another target", with([](JournalEntry& e) { e.target = "precious"; })},
        {"a file that is no temporary", with([](JournalEntry& e) { e.temporary = "precious"; })},
        {"a temporary in another directory",
         with([&](JournalEntry& e) { e.temporary = outside + "/.qv-0123456789abcdef.tmp"; })},
        {"the data file named twice", with([](JournalEntry& e) { e.target = "C.qvn"; })},
        {"a journal cut short", with([](JournalEntry&) {}).substr(0, 40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("C.$$J", c.journal);
        EXPECT_EQ(rollForwardJournal(names).outcome, JournalOutcome::Refused);
        expectOldPair();
        EXPECT_EQ(readFile("precious"), "precious");
        EXPECT_EQ(readFile(outside + "/.qv-0123456789abcdef.tmp"), "planted");
        EXPECT_EQ(readFile(data.temporary), "new data") << "not even our temporaries are removed";
        // A refused journal is left byte for byte as it was.
        EXPECT_EQ(readFile("C.$$J"), c.journal);
    }
    // Only a regular file is a journal: not a link to one.
    writeFile("good", encodeJournal(std::vector<JournalEntry>{notes, data}));
    std::filesystem::remove("C.$$J");
    // A symbolic link to a valid journal is still refused. Only a regular file under the journal
    // name counts.
    std::filesystem::create_symlink("good", "C.$$J");
    EXPECT_EQ(rollForwardJournal(names).outcome, JournalOutcome::Refused);
    expectOldPair();
    std::filesystem::remove_all(outside);
}

class SaveRoutineTest : public JournalTest {
protected:
    // expected is the identity of C.QVR as last read. saveCardFile compares it with the file on
    // disk before writing anything.
    SaveResult save(const PairContent& content, std::optional<FileIdentity> expected) {
        CardFileSave request;
        request.content = content;
        request.dataOnDisk = expected;
        return saveCardFile(cardFileNamesOf("C"), lock, request);
    }
    // The lock is owned by the fixture, so a test can check after a save whether it is still held.
    FileLock lock;
};

TEST_F(SaveRoutineTest, TheSidecarIsCommittedWithThePairAndRemovedFilesGo) {
    const std::string data = "new data", notes = "new notes", sidecar = "sidecar";
    // PairContent is data, notes change and sidecar change. An empty {} change leaves that file as
    // it is.
    SaveResult result = save({{data}, PairFileChange::write({notes}), PairFileChange::write({sidecar})},
                             identityOf("C.QVR"));
    EXPECT_EQ(result.status, SaveStatus::Saved);
    ASSERT_TRUE(result.dataFile);
    // The returned identity is the new file's, so the next save can pass it as the file it last
    // read.
    EXPECT_EQ(identityOf("C.QVR"), result.dataFile);
    EXPECT_EQ(readFile("C.QVR"), data);
    EXPECT_EQ(readFile("C.qvn"), notes);
    EXPECT_EQ(readFile("C.qvs"), sidecar);

    const std::string data2 = "data two";
    result = save({{data2}, {}, {}}, identityOf("C.QVR"));
    EXPECT_EQ(result.status, SaveStatus::Saved);
    EXPECT_EQ(readFile("C.QVR"), data2);
    EXPECT_EQ(readFile("C.qvn"), notes) << "unchanged";
    EXPECT_EQ(readFile("C.qvs"), sidecar) << "unchanged";

    result = save({{data}, PairFileChange::remove(), PairFileChange::remove()}, identityOf("C.QVR"));
    EXPECT_EQ(result.status, SaveStatus::Saved);
    EXPECT_EQ(readFile("C.QVR"), data);
    EXPECT_FALSE(std::filesystem::exists("C.qvn"));
    EXPECT_FALSE(std::filesystem::exists("C.qvs"));
    EXPECT_FALSE(std::filesystem::exists("C.$$J"));
    EXPECT_TRUE(temporariesIn(".").empty());
    // The save leaves the lock taken, so the caller remains the writer after saving.
    EXPECT_TRUE(lock.held());
}

TEST_F(SaveRoutineTest, NothingIsWrittenOverAFileThatChangedAnotherWritersFileOrARefusedJournal) {
    const std::string data = "new data", notes = "new notes";
    const PairContent content{{data}, PairFileChange::write({notes}), {}};
    const std::optional<FileIdentity> asRead = identityOf("C.QVR");

    // Passing no identity while C.QVR exists counts as the file having changed since it was read,
    // and nothing is written.
    EXPECT_EQ(save(content, std::nullopt).status, SaveStatus::ChangedOnDisk);
    expectOldPair();

    lock.release();
    FileLock other;
    // Another FileLock now holds the card file's lock, so the save must report InUse with
    // operation_would_block instead of waiting.
    ASSERT_FALSE(FileLock::acquire(names.lock, other));
    const SaveResult inUse = save(content, asRead);
    EXPECT_EQ(inUse.status, SaveStatus::InUse);
    EXPECT_EQ(inUse.error, std::errc::operation_would_block);
    other.release();

    // A journal that roll-forward refuses blocks the save. It reports JournalRefused and leaves no
    // temporaries behind.
    writeFile("C.$$J", std::string("D\0C.QVR\0E\0", 10));
    EXPECT_EQ(save(content, asRead).status, SaveStatus::JournalRefused);
    expectOldPair();
    EXPECT_TRUE(temporariesIn(".").empty());
}

TEST_F(SaveRoutineTest, TakingTheCardFileRemovesOnlyOurTemporariesLeftFromEarlierRuns) {
    // now is taken once and passed to takeCardFile as the reference for how old a temporary is.
    const auto now = std::chrono::system_clock::now();
    auto make = [](const std::string& name, int minutesOld) {
        writeFile(name, "left over");
        // Both access and modification times are set minutesOld minutes back. AT_SYMLINK_NOFOLLOW
        // sets a link's own times if the name is a link.
        const timespec times[2] = {{::time(nullptr) - minutesOld * 60, 0}, {::time(nullptr) - minutesOld * 60, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    };
    make(".qv-00000000000000aa.tmp", 60);  // a run killed an hour ago
    make(".qv-00000000000000bb.tmp", 0);   // another program's save, in progress
    make(".qv-00000000000000cc.tmp", 60);  // named by another card file's journal
    make(".qv-ZZ.tmp", 60);                // not a name of ours
    // Another card file's journal names the "cc" temporary, so that file is in use even though it
    // is old.
    writeFile("D.$$J", encodeJournal(std::vector<JournalEntry>{{"./.qv-00000000000000cc.tmp", "D.QVR", 9, 1}}));

    const CardFileTaken taken = takeCardFile(names, lock, now);
    EXPECT_TRUE(taken.writer());
    EXPECT_EQ(taken.journal.outcome, JournalOutcome::None);
    std::vector<std::string> left = temporariesIn(".");
    std::sort(left.begin(), left.end());
    // Only "aa" goes: it has our name form, is an hour old and no journal names it. The fresh
    // "bb", the journal's "cc" and the wrongly named "ZZ" stay.
    EXPECT_EQ(left, (std::vector<std::string>{".qv-00000000000000bb.tmp", ".qv-00000000000000cc.tmp", ".qv-ZZ.tmp"}));
    expectOldPair();

    FileLock second;
    // The first take still holds the lock, so a second writer fails at once with
    // operation_would_block.
    EXPECT_EQ(takeCardFile(names, second, now).lockError, std::errc::operation_would_block);
}

}  // namespace
}  // namespace quorva
