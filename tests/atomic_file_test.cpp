/*
 * Tests the atomic file calls against real files: replacement and the mode it leaves, and whether
 * a link at a name is replaced, written through or followed. It also covers creating only where no
 * name exists, backups, replacements whose sync is deferred, renames that refuse a taken name,
 * lock files, and temporaries written in pieces. The calls return an error code that is false when
 * there is no error, hence EXPECT_FALSE on success. The fixture adds a directory beside the
 * scratch one for links to point out into, and leftovers checks the current directory for
 * temporaries left behind.
 */
#include "platform/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "other_user.h"
#include "platform/files.h"
#include "testkit.h"

namespace quorva {
namespace {

using testkit::readFile;
using testkit::ScratchDirectory;
using testkit::writeFile;

mode_t modeOf(const std::string& name) {
    struct stat info{};
    // lstat reports on a link itself, not its target; the 07777 mask keeps the permission, set-id
    // and sticky bits.
    EXPECT_EQ(::lstat(name.c_str(), &info), 0) << name;
    return info.st_mode & 07777;
}

// Names in the directory other than `keep`: no temporary is left behind.
std::vector<std::string> leftovers() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename().string().rfind(".qv-", 0) == 0) names.push_back(entry.path().filename());
    return names;
}

class AtomicFileTest : public ::testing::Test {
protected:
    AtomicFileTest() { std::filesystem::create_directory(outside); }
    ScratchDirectory dir;
    // dir is declared first, so it is built before outside reads its path, and it is destroyed
    // only after the destructor has removed outside.
    const std::string outside = dir.path() + "-outside";
    ~AtomicFileTest() override { std::filesystem::remove_all(outside); }
};

TEST_F(AtomicFileTest, ReplacementKeepsTheModeOrTakesTheGivenOne) {
    // A new name takes the mode it is given.
    EXPECT_FALSE(replaceFileAtomically("NEW", "fresh", kPrivateFileMode));
    EXPECT_EQ(readFile("NEW"), "fresh");
    EXPECT_EQ(modeOf("NEW"), 0600u);
    writeFile("OLD", "old content that is longer");
    ::chmod("OLD", 0640);
    // The shorter content replaces the longer one whole, and the file keeps its existing 0640 over
    // the mode given.
    EXPECT_FALSE(replaceFileAtomically("OLD", "new", kPrivateFileMode));
    EXPECT_EQ(readFile("OLD"), "new");
    EXPECT_EQ(modeOf("OLD"), 0640u);
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(AtomicFileTest, LinksOfOwnedNamesAreReplacedAndTheUsersOwnLinkIsWrittenThrough) {
    writeFile(outside + "/victim", "precious");
    ::chmod((outside + "/victim").c_str(), 0644);
    std::filesystem::create_symlink(outside + "/victim", "OWNED");
    // By default a link at the name is replaced by a regular file, and its target keeps its
    // content.
    EXPECT_FALSE(replaceFileAtomically("OWNED", "card text", kPrivateFileMode));
    EXPECT_EQ(readFile(outside + "/victim"), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink("OWNED"));
    EXPECT_EQ(modeOf("OWNED"), 0600u) << "a link's target does not lend its mode";

    writeFile(outside + "/REAL.QVR", "old cards");
    std::filesystem::create_symlink(outside + "/REAL.QVR", "MINE.QVR");
    // WriteThroughLink keeps the link and writes the file it points at.
    EXPECT_FALSE(replaceFileAtomically("MINE.QVR", "new cards", kPrivateFileMode, LinkHandling::WriteThroughLink));
    EXPECT_TRUE(std::filesystem::is_symlink("MINE.QVR"));
    EXPECT_EQ(readFile(outside + "/REAL.QVR"), "new cards");
}

// Where a file kept beside a card file is read and written: through a chain
// of links only when every link and the regular file at its end are the
// user's own; else at the name itself, where a read finds no file of ours.
TEST_F(AtomicFileTest, OnlyTheUsersOwnLinksToTheUsersOwnFilesAreFollowed) {
    // Without a second user to act as, other is our own id. The cases that need one are skipped,
    // and the chown calls then change no owner.
    const uid_t other = testkit::canActAsOtherUsers() ? testkit::kNeighbour : ::geteuid();
    writeFile(outside + "/mine", "mine");
    writeFile(outside + "/theirs", "theirs");
    ::chown((outside + "/theirs").c_str(), other, other);
    std::filesystem::create_directory(outside + "/folder");
    std::filesystem::create_symlink(outside + "/mine", outside + "/their-link");
    ::lchown((outside + "/their-link").c_str(), other, other);
    std::filesystem::create_symlink(outside + "/mine", outside + "/my-link");
    writeFile("PLAIN", "plain");
    const std::string mine = std::filesystem::canonical(outside + "/mine");
    struct Case {
        const char* name;
        std::string target;   // what the link at `name` points at ("" for none)
        // 0 leaves the link with the owner it was created with.
        uid_t linkOwner;
        bool followed;        // to `mine`
        bool needsOtherUser;
    } cases[] = {
        {"PLAIN", "", 0, false, false},
        {"OWN", outside + "/mine", 0, true, false},
        {"CHAIN", outside + "/my-link", 0, true, false},
        {"RELATIVE", "../" + std::filesystem::path(outside).filename().string() + "/mine", 0, true, false},
        {"PLANTED", outside + "/mine", other, false, true},
        {"TO-THEIRS", outside + "/theirs", 0, false, true},
        {"VIA-THEIRS", outside + "/their-link", 0, false, true},
        {"DANGLING", outside + "/absent", 0, false, false},
        {"TO-FOLDER", outside + "/folder", 0, false, false},
    };
    for (const Case& c : cases) {
        if (c.needsOtherUser && other == ::geteuid()) continue;
        if (!c.target.empty()) std::filesystem::create_symlink(c.target, c.name);
        if (c.linkOwner != 0) ::lchown(c.name, c.linkOwner, c.linkOwner);
        // A followed name comes back as the target's canonical path, which is why mine is made
        // canonical; a name that is not followed comes back unchanged.
        EXPECT_EQ(ownedFileOf(c.name), c.followed ? mine : std::string(c.name)) << c.name;
        std::string content;
        const std::error_code error = readOwnedFile(ownedFileOf(c.name), content);
        if (c.followed || c.target.empty()) EXPECT_FALSE(error) << c.name;
        else EXPECT_TRUE(error) << c.name << ": a link that is not followed reads as none of ours";
    }
    EXPECT_EQ(ownedFileOf("plain"), "PLAIN") << "names are matched without regard to case";
}

TEST_F(AtomicFileTest, CreatingAnEmptyFileNeverFollowsALink) {
    std::filesystem::create_symlink(outside + "/planted", "TOUCHED");
    // A link at the name counts as present: the call succeeds and creates nothing where the link
    // points.
    EXPECT_FALSE(createFileIfMissing("TOUCHED", kPrivateFileMode));
    EXPECT_FALSE(std::filesystem::exists(outside + "/planted"));
    EXPECT_FALSE(createFileIfMissing("EMPTY", kPrivateFileMode));
    EXPECT_EQ(modeOf("EMPTY"), 0600u);
    writeFile("KEPT", "x");
    // An existing file keeps its content.
    EXPECT_FALSE(createFileIfMissing("KEPT", kPrivateFileMode));
    EXPECT_EQ(readFile("KEPT"), "x");
}

TEST_F(AtomicFileTest, ABackupKeepsTheOldContentWhenTheSourceIsReplaced) {
    writeFile("DATA", "as opened");
    std::filesystem::create_symlink(outside + "/planted", "DATA.BAK");
    // The backup replaces the planted link instead of writing to its target.
    EXPECT_FALSE(backupFile("DATA", "DATA.BAK", kPrivateFileMode));
    EXPECT_FALSE(std::filesystem::exists(outside + "/planted"));
    EXPECT_FALSE(replaceFileAtomically("DATA", "saved later", kPrivateFileMode));
    // The backup holds its own copy, so replacing the source afterwards leaves it as it was.
    EXPECT_EQ(readFile("DATA.BAK"), "as opened");
    EXPECT_EQ(backupFile("MISSING", "M.BAK", kPrivateFileMode), std::errc::no_such_file_or_directory);
    EXPECT_TRUE(leftovers().empty());
}

// A file replaced with its sync left for later keeps its old content until
// the new one is on disk; a link planted at its name meanwhile is replaced
// itself, and nothing it points at is written.
TEST_F(AtomicFileTest, WritesLeftForLaterReplaceTheirFileOnlyOnceSynced) {
    writeFile("DATA", "as opened");
    writeFile("NOTES.BAK", "earlier");
    PendingSyncs later;
    // The backup can be read at once even with its sync deferred, while the replacement of
    // NOTES.BAK waits for run.
    EXPECT_FALSE(backupFile("DATA", "DATA.BAK", kPrivateFileMode, &later));
    EXPECT_FALSE(replaceFileAtomically("NOTES.BAK", "notes as opened", kPrivateFileMode, LinkHandling::ReplaceLink,
                                       &later));
    EXPECT_EQ(readFile("DATA.BAK"), "as opened");
    EXPECT_EQ(readFile("NOTES.BAK"), "earlier") << "not before its content is on disk";
    EXPECT_FALSE(later.empty());
    // run carries out the deferred replacement and empties the queue.
    EXPECT_FALSE(later.run());
    EXPECT_TRUE(later.empty());
    EXPECT_EQ(readFile("NOTES.BAK"), "notes as opened");
    EXPECT_TRUE(leftovers().empty());

    EXPECT_FALSE(replaceFileAtomically("NOTES.BAK", "again", kPrivateFileMode, LinkHandling::ReplaceLink, &later));
    std::filesystem::remove("NOTES.BAK");
    // The name becomes a link after the replacement is queued and before run. run replaces the
    // link itself and leaves the file it points at alone.
    std::filesystem::create_symlink(outside + "/planted", "NOTES.BAK");
    writeFile(outside + "/planted", "elsewhere");
    EXPECT_FALSE(later.run());
    EXPECT_EQ(readFile(outside + "/planted"), "elsewhere");
    EXPECT_FALSE(std::filesystem::is_symlink("NOTES.BAK"));
    EXPECT_EQ(readFile("NOTES.BAK"), "again");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(AtomicFileTest, RenameWithoutReplacingRefusesAnExistingName) {
    writeFile("FROM", "captured");
    writeFile("TAKEN", "someone else's");
    // A refused rename leaves both names as they were, so FROM can still be renamed to a free
    // name.
    EXPECT_EQ(renameWithoutReplacing("FROM", "TAKEN"), std::errc::file_exists);
    EXPECT_EQ(readFile("TAKEN"), "someone else's");
    EXPECT_FALSE(renameWithoutReplacing("FROM", "FREE"));
    EXPECT_EQ(readFile("FREE"), "captured");
}

TEST_F(AtomicFileTest, ANewFileNeverTakesATakenName) {
    writeFile("TAKEN", "earlier job");
    std::filesystem::create_symlink(outside + "/planted", "PLANTED");
    for (const char* name : {"TAKEN", "PLANTED"}) {
        // A link counts as a taken name even when it points at nothing.
        EXPECT_EQ(writeNewFile(name, "later job", kPrivateFileMode), std::errc::file_exists) << name;
        EXPECT_EQ(createNewFile(name, kPrivateFileMode), std::errc::file_exists) << name;
    }
    EXPECT_EQ(readFile("TAKEN"), "earlier job");
    EXPECT_FALSE(std::filesystem::exists(outside + "/planted"));
    EXPECT_FALSE(writeNewFile("FREE", "job", 0640));
    EXPECT_EQ(readFile("FREE"), "job");
    // A new file takes exactly the mode it is given.
    EXPECT_EQ(modeOf("FREE"), 0640u);
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(AtomicFileTest, OneHolderOfALockAtATime) {
    FileLock first, second;
    EXPECT_FALSE(FileLock::acquire("CARDS.$$K", first));
    EXPECT_TRUE(first.locks("CARDS.$$K"));
    // A second holder is refused with operation_would_block and ends up holding nothing.
    EXPECT_EQ(FileLock::acquire("CARDS.$$K", second), std::errc::operation_would_block);
    EXPECT_FALSE(second.held());
    first.release();
    EXPECT_FALSE(std::filesystem::exists("CARDS.$$K")) << "removed on leaving";
    EXPECT_FALSE(FileLock::acquire("CARDS.$$K", second));
    // A link nobody can hold a lock through gives way to a lock file of our own.
    std::filesystem::create_symlink(outside + "/lock", "LINKED.$$K");
    FileLock third;
    EXPECT_FALSE(FileLock::acquire("LINKED.$$K", third));
    EXPECT_FALSE(std::filesystem::is_symlink("LINKED.$$K"));
    // Nothing is created where the link pointed.
    EXPECT_FALSE(std::filesystem::exists(outside + "/lock"));
}

TEST_F(AtomicFileTest, PiecesAreWrittenInOrderAndAFailingLaterPieceFailsTheWhole) {
    const std::string first(80, 'a'), last(80, 'b');
    // The empty middle piece adds nothing, so the whole file is 160 bytes.
    const std::string_view pieces[] = {first, {}, last};
    const TemporaryFile whole = writeTemporaryBeside("P", pieces, kPrivateFileMode);
    ASSERT_FALSE(whole.error);
    EXPECT_EQ(readFile(whole.path), first + last);
    std::filesystem::remove(whole.path);
    {
        testkit::FileSizeLimit diskFull(100);  // the second piece meets the full disk
        const TemporaryFile cut = writeTemporaryBeside("P", pieces, kPrivateFileMode);
        // Under a 100-byte limit, the first 80-byte piece fits and the second does not. The write
        // reports file_too_large and keeps no path, and the limit ends with the block.
        EXPECT_EQ(cut.error, std::errc::file_too_large);
        EXPECT_TRUE(cut.path.empty());
    }
    // Neither the removed whole nor the failed write leaves a temporary behind.
    EXPECT_TRUE(leftovers().empty());
}

}  // namespace
}  // namespace quorva
