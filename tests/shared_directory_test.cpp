// A directory shared with another user, who plants links to the victim's
// private files before and while the program runs: nothing is read or written
// through them, nothing private becomes readable by others; and the lock of a
// card file tells a program that has it open from a directory that cannot be
// written or a lock file nobody holds.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "files/file_results.h"
#include "other_user.h"
#include "platform/atomic_file.h"
#include "program_run.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "store/sync_sidecar.h"
#include "testkit.h"

namespace quorva {
namespace {

using testkit::asUser;
using testkit::asUserDo;
using testkit::card;
using testkit::kNeighbour;
using testkit::kPlainUser;
using testkit::readFile;
using testkit::writeFile;

// A private file of the victim's: long enough to fill note blocks and cards.
const std::string kSecretMark = "BEGIN PRIVATE KEY";
std::string secret() {
    std::string text = "-----" + kSecretMark + "-----\n";
    while (text.size() < 4000) text += "c2VjcmV0IGtleSBtYXRlcmlhbCBvZiB0aGUgdmljdGlt\n";
    return text;
}

class SharedDirectoryTest : public testkit::SessionTest {
protected:
    void SetUp() override {
        if (!testkit::canActAsOtherUsers()) GTEST_SKIP() << "taking on another user's id needs root";
        // Every user may make files here, as in a project directory shared by a group.
        ::chmod(dir.path().c_str(), 0777);
        std::filesystem::create_directory(home);
        ::chmod(home.c_str(), 0700);
        writeFile(home + "/id_key", secret());
        ::chmod((home + "/id_key").c_str(), 0600);
    }
    void TearDown() override { std::filesystem::remove_all(home); }

    // The neighbour puts a link at `name` in the shared directory.
    void plant(const std::string& name, const std::string& target) {
        ASSERT_TRUE(asUserDo(kNeighbour, [&] {
            if (::symlink(target.c_str(), name.c_str()) != 0) throw 0;
        })) << name;
    }
    // The files of the shared directory in which the neighbour reads the secret.
    std::string readableSecrets(const std::string& mark = kSecretMark) {
        return asUser(kNeighbour, [&] {
            std::string found;
            for (const auto& entry : std::filesystem::directory_iterator("."))
                if (readFile(entry.path().string()).find(mark) != std::string::npos)
                    found += entry.path().filename().string() + " ";
            return found;
        });
    }
    std::string message() const { return text(23, 3, 19); }

    const std::string home = dir.path() + "-home";
};

TEST_F(SharedDirectoryTest, NotesLinkPlantedBeforeTheStartIsNeitherCopiedNorSaved) {
    testkit::writeDataFile("ADDRESS.QVR", {card({"Ann"}), card({"Bob"})});
    ::chmod("ADDRESS.QVR", 0644);
    plant("ADDRESS.qvn", home + "/id_key");
    ASSERT_FALSE(runProgram());  // opening makes the backups
    EXPECT_EQ(readableSecrets(), "");
    press({"Esc", "F5"});
    type("my note");
    press({"F5", "Esc", "F7"});
    ASSERT_FALSE(resume());
    EXPECT_EQ(message(), "F7/File Quick Saved");
    EXPECT_EQ(readableSecrets(), "");
    EXPECT_FALSE(std::filesystem::is_symlink("ADDRESS.qvn")) << "the planted link gives way to the notes";
    EXPECT_EQ(readFile("ADDRESS.qvn").substr(0, 7), "my note");
    EXPECT_EQ(readFile(home + "/id_key"), secret());
}

TEST_F(SharedDirectoryTest, LinksPlantedWhileTheProgramRunsAreNeitherReadNorWrittenThrough) {
    testkit::writeDataFile("ADDRESS.QVR", {card({"Ann"}), card({"Bob"})});
    ::chmod("ADDRESS.QVR", 0644);
    ASSERT_FALSE(runProgram());
    plant("ADDRESS.qvn", home + "/id_key");
    plant("CAPTURE.QVR", home + "/id_key");
    press({"F4", "Esc", "F5"});
    type("my note");
    press({"F5", "Esc", "F7"});
    ASSERT_FALSE(resume());
    EXPECT_EQ(message(), "F7/File Quick Saved");
    EXPECT_EQ(readableSecrets(), "");
    EXPECT_EQ(testkit::readDataFile("CAPTURE.QVR"), (std::vector<Record>{card({"Ann"})}));
    EXPECT_EQ(readFile(home + "/id_key"), secret());
}

// The card file's own name planted as a link: to the victim's private card
// file by the neighbour, or by the victim to a file the neighbour owns.
TEST_F(SharedDirectoryTest, ACardFileLinkNotAllTheUsersOwnIsNeitherReadNorSaved) {
    struct Case {
        const char* what;
        uid_t linkOwner;
        uid_t targetOwner;
    } cases[] = {{"the neighbour's link to the victim's cards", kNeighbour, 0},
                 {"the victim's link to the neighbour's cards", 0, kNeighbour}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = home + "/CARDS.QVR";
        testkit::writeDataFile(target, {card({"Private card"}), card({kSecretMark})});
        ::chown(target.c_str(), c.targetOwner, c.targetOwner);
        if (c.linkOwner == 0) std::filesystem::create_symlink(target, "ADDRESS.QVR");
        else plant("ADDRESS.QVR", target);
        const std::string before = readFile(target);

        SessionState program(console);
        program.fixedDate = s.fixedDate;
        try {
            startUp(program, "");
        } catch (const ScriptEnd&) {
        }
        EXPECT_EQ(message(), "Can't Read File    ");
        EXPECT_EQ(program.recordCount, 0) << "nothing of it is shown";
        program.records[1].setLine(1, "Typed here");
        EXPECT_FALSE(saveDataFile(program, program));
        EXPECT_EQ(readFile(target), before);
        EXPECT_TRUE(std::filesystem::is_symlink("ADDRESS.QVR"));
        EXPECT_FALSE(std::filesystem::exists(home + "/CARDS.$$K")) << "no lock beside the target";
        EXPECT_EQ(readableSecrets(), "");
        program.cardFileLock.release();
        std::filesystem::remove("ADDRESS.QVR");
        std::filesystem::remove(target);
    }
}

TEST_F(SharedDirectoryTest, BackupsAreNoMoreReadableThanWhatTheyCopy) {
    testkit::writeDataFile("ADDRESS.QVR", {card({"Ann"}, {}, 10)});
    ::chmod("ADDRESS.QVR", 0644);
    writeFile("ADDRESS.qvn", secret().substr(0, 1617));
    ::chmod("ADDRESS.qvn", 0600);
    ASSERT_FALSE(runProgram());
    ASSERT_TRUE(std::filesystem::exists("ADDRESS.$$N"));
    EXPECT_EQ(readableSecrets(), "");
}

// The victim's private sidecar of a copy of the shared cards: UIDs that are
// the victim's secret.
const std::string kPrivateUid = "private-uid-of-the-victim-";
std::string privateSidecarOf(const std::string& dataFile) {
    const std::string bytes = readFile(dataFile);
    const std::string_view pieces[] = {bytes};
    SyncSidecar sidecar;
    sidecar.stamp = stampOfCards(pieces);
    for (const Record& record : testkit::readDataFile(dataFile))
        sidecar.entries.push_back(
            {kPrivateUid + std::to_string(sidecar.entries.size()), digestOfCard(record, ""), "", std::nullopt});
    return encodeSidecar(sidecar);
}

// The sync sidecar's name linked to the victim's own: the program, --import
// and --sync-vdir take no UIDs from it, so none of them land in a file here.
TEST_F(SharedDirectoryTest, TheCardsUidsAreNeverTakenThroughASidecarLink) {
    struct Case {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"the program saving",
         [&] {
             HeadlessConsole screen;
             SessionState program(screen);
             program.fixedDate = s.fixedDate;
             testkit::pressKeys(screen, {"Esc", "F5"});
             screen.pushText("my note");
             testkit::pressKeys(screen, {"F5", "Esc", "F7"});
             try {
                 startUp(program, "");
                 mainLoop(program);
             } catch (const ScriptEnd&) {
             }
             EXPECT_EQ(screen.textAt(23, 3, 19), "F7/File Quick Saved");
         }},
        {"--import",
         [&] {
             const testkit::Outcome outcome =
                 testkit::runProgram(QUORVA_PROGRAM, dir.path(), {"--import", "-"}, "Name,Street\r\nCat,1 Road\r\n");
             EXPECT_EQ(outcome.status, 0) << outcome.err;
         }},
        {"--sync-vdir",
         [&] {
             std::filesystem::create_directory(home + "/contacts");
             const testkit::Outcome outcome =
                 testkit::runProgram(QUORVA_PROGRAM, dir.path(), {"--sync-vdir", home + "/contacts"});
             EXPECT_NE(outcome.err.find("ADDRESS.qvs: cannot read the sync sidecar: a link"), std::string::npos)
                 << outcome.err;
             EXPECT_EQ(outcome.status, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::writeDataFile("ADDRESS.QVR", {card({"Ann"}), card({"Bob"})});
        ::chmod("ADDRESS.QVR", 0644);
        writeFile(home + "/CARDS.qvs", privateSidecarOf("ADDRESS.QVR"));
        ::chmod((home + "/CARDS.qvs").c_str(), 0600);
        plant("ADDRESS.qvs", home + "/CARDS.qvs");
        c.run();
        EXPECT_EQ(readableSecrets(kPrivateUid), "");
        EXPECT_TRUE(std::filesystem::is_symlink("ADDRESS.qvs")) << "the link is left as it is";
        for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
    }
}

// The folder of --sync-vdir is the card file's own: a .vcf file there that
// turns into the neighbour's link to a private vCard between the listing of
// the folder and its reading is not read.
TEST_F(SharedDirectoryTest, AFolderFileTurnedIntoALinkAsItIsReadIsNotRead) {
    testkit::writeDataFile("ADDRESS.QVR", {card({"Bob"})});
    ::chmod("ADDRESS.QVR", 0644);
    writeFile("ann.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:ann\r\nFN:Ann\r\nEND:VCARD\r\n");
    writeFile(home + "/card.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:key\r\nFN:" + kSecretMark + "\r\nEND:VCARD\r\n");
    ::chmod((home + "/card.vcf").c_str(), 0600);
    const char* asan = std::getenv("ASAN_OPTIONS");
    const testkit::Outcome outcome = testkit::runProgram(
        QUORVA_PROGRAM, dir.path(), {"--sync-vdir", "."}, {},
        {std::string("LD_PRELOAD=") + QUORVA_PLANT_SHIM,
         "QUORVA_PLANT=ann.vcf:" + home + "/card.vcf:" + std::to_string(kNeighbour),
         // The shim is loaded ahead of the sanitizer runtime of a sanitized build.
         std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":verify_asan_link_order=0"});
    ASSERT_TRUE(std::filesystem::is_symlink("ann.vcf")) << outcome.err;
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_NE(outcome.err.find("cannot read the folder"), std::string::npos) << outcome.err;
    EXPECT_EQ(readableSecrets(), "");
    EXPECT_EQ(testkit::readDataFile("ADDRESS.QVR"), std::vector<Record>{card({"Bob"})});
}

// The neighbour replaces the card file's backup by a link to the victim's
// private card file of the same length: a save under a new name at quit,
// which puts the old file back from its backup, does not put that one there.
TEST_F(SharedDirectoryTest, ABackupReplacedByALinkNeverBecomesTheCardFile) {
    testkit::writeDataFile("ADDRESS.QVR", {card({"Ann"}), card({"Bob"})});
    ::chmod("ADDRESS.QVR", 0644);
    const std::string shared = readFile("ADDRESS.QVR");
    testkit::writeDataFile(home + "/CARDS.QVR", {card({"Private card"}), card({kSecretMark})});
    ::chmod((home + "/CARDS.QVR").c_str(), 0600);
    ASSERT_FALSE(runProgram());  // opening makes the backups
    ASSERT_TRUE(asUserDo(kNeighbour, [&] {
        if (::unlink("ADDRESS.$$L") != 0 || ::symlink((home + "/CARDS.QVR").c_str(), "ADDRESS.$$L") != 0) throw 0;
    }));
    press({"q", "Enter", "Down", "Down", "Enter"});
    type("copy");
    press({"Enter"});
    EXPECT_TRUE(resume());
    EXPECT_EQ(readFile("ADDRESS.QVR"), shared);
    EXPECT_EQ(readableSecrets(), "");
    EXPECT_EQ(testkit::readDataFile("COPY.QVR").size(), 2u);
}

// The user who runs the program here, without root's privileges.
class LockOfACardFileTest : public SharedDirectoryTest {
protected:
    void SetUp() override {
        SharedDirectoryTest::SetUp();
        if (IsSkipped()) return;
        testkit::writeDataFile("ADDRESS.QVR", {card({"Ann"})});
        ::chown("ADDRESS.QVR", kPlainUser, kPlainUser);
    }
    // What the plain user's program says on opening the card file, then on F7.
    std::string openAndSave() {
        return asUser(kPlainUser, [] {
            HeadlessConsole screen;
            SessionState program(screen);
            program.fixedDate = CalendarDate{1993, 6, 6};
            testkit::pressKeys(screen, {"F7"});
            try {
                startUp(program, "");
            } catch (const ScriptEnd&) {
            }
            const std::string opened = screen.textAt(23, 3, 19);
            try {
                mainLoop(program);
            } catch (const ScriptEnd&) {
            }
            return opened + "|" + screen.textAt(23, 3, 19);
        });
    }
};

TEST_F(LockOfACardFileTest, ADirectoryTheUserCannotWriteIsNoOtherProgramsDoing) {
    std::filesystem::create_directory("readonly");
    ::chmod("readonly", 0755);
    std::filesystem::rename("ADDRESS.QVR", "readonly/ADDRESS.QVR");
    ::chdir("readonly");
    EXPECT_EQ(openAndSave(), "Read-Only Directory|ERROR - NOT SAVED! ");
    ::chdir(dir.path().c_str());
}

TEST_F(LockOfACardFileTest, ALockFileNoProgramHoldsDoesNotKeepTheFileReadOnly) {
    struct Case {
        const char* what;
        uid_t owner;
    } cases[] = {{"left by the neighbour's program", kNeighbour}, {"left by root's program", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("ADDRESS.$$K", "");
        ::chmod("ADDRESS.$$K", 0600);
        ::chown("ADDRESS.$$K", c.owner, c.owner);
        EXPECT_EQ(openAndSave(), "                   |F7/File Quick Saved");
        EXPECT_FALSE(std::filesystem::exists("ADDRESS.$$K")) << "the program's own lock went with it";
    }
    plant("ADDRESS.$$K", home + "/id_key");
    EXPECT_EQ(openAndSave(), "                   |F7/File Quick Saved") << "a planted link";
    EXPECT_EQ(readFile(home + "/id_key"), secret());
}

TEST_F(LockOfACardFileTest, ALockHeldByAnotherUsersProgramStillMeansOpenElsewhere) {
    // A lock file of root's that the user may not even open, held meanwhile.
    writeFile("ADDRESS.$$K", "");
    ::chmod("ADDRESS.$$K", 0600);
    const int held = ::open("ADDRESS.$$K", O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_EQ(openAndSave(), "Open Elsewhere: R/O|IN USE - NOT SAVED!");
    EXPECT_TRUE(std::filesystem::exists("ADDRESS.$$K"));
    ::close(held);
}

}  // namespace
}  // namespace quorva
