// A directory shared with another user, who plants links to the victim's
// private files before and while the program runs: nothing is read or written
// through them, nothing private becomes readable by others; and the lock of a
// card file tells a program that has it open from a directory that cannot be
// written or a lock file nobody holds.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "files/file_results.h"
#include "other_user.h"
#include "platform/atomic_file.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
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
    std::string readableSecrets() {
        return asUser(kNeighbour, [] {
            std::string found;
            for (const auto& entry : std::filesystem::directory_iterator("."))
                if (readFile(entry.path().string()).find(kSecretMark) != std::string::npos)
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
