// A card file is never written over by a second program, never written over
// when it changed on disk, never written anywhere but where it was loaded
// from, and never through a link planted in its directory.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/key_codes.h"
#include "files/reopen_file.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "files/capture_dialogs.h"
#include "files/file_results.h"
#include "store/data_file.h"
#include "other_user.h"
#include "testkit.h"
#include "records/record_commands.h"

namespace quorva {
namespace {

using testkit::card;
using testkit::readFile;
using testkit::writeFile;

class CardFileGuardTest : public testkit::SessionTest {
protected:
    bool start() {
        try {
            startUp(s, "");
        } catch (const ScriptEnd&) {
            return false;
        }
        return true;
    }
};

TEST_F(CardFileGuardTest, ASecondProgramIsWarnedAndWritesNothingButMaySaveElsewhere) {
    testkit::writeDataFile("ADDRESS.QVR", {card({"Ann"}, {}, 10), card({"Bob"})});
    writeFile("ADDRESS.qvn", std::string(1617, 'n'));
    ASSERT_TRUE(start());
    const std::string data = readFile("ADDRESS.QVR");

    HeadlessConsole otherConsole;
    SessionState other(otherConsole);
    startUp(other, "");
    EXPECT_EQ(otherConsole.textAt(23, 3, 19), "Open Elsewhere: R/O");
    EXPECT_EQ(other.recordCount, 2) << "the cards are shown";
    other.records[1].setLine(1, "Other's edit");
    other.modified = true;
    EXPECT_FALSE(saveDataFile(other, other));
    EXPECT_EQ(otherConsole.textAt(23, 3, 19), "IN USE - NOT SAVED!");
    EXPECT_EQ(other.records[1].line(1).substr(0, 12), "Other's edit") << "kept in memory";
    // Deleting a card with a note changes nothing on disk either.
    deleteRecord(other, other, other, other);
    EXPECT_FALSE(saveDataFile(other, other));
    EXPECT_EQ(readFile("ADDRESS.QVR"), data);
    EXPECT_EQ(readFile("ADDRESS.qvn"), std::string(1617, 'n'));

    other.dataFileName = "COPY.QVR";
    EXPECT_TRUE(saveDataFile(other, other)) << "saving under another name works";
    EXPECT_EQ(testkit::readDataFile("COPY.QVR").size(), 1u);
    EXPECT_TRUE(saveDataFile(s, s)) << "the first program still writes its own file";
}

// The backups are the first program's: a second program quitting without a
// save (F10, or "Do Not Save") leaves them to it.
TEST_F(CardFileGuardTest, ASecondProgramQuittingLeavesTheFirstProgramsBackups) {
    testkit::writeDataFile("ADDRESS.QVR", {card({"Ann"}, {}, 10)});
    writeFile("ADDRESS.qvn", std::string(1617, 'n'));
    runProgram();  // to its first key: the backups are made
    for (const bool f10 : {true, false}) {
        SCOPED_TRACE(f10 ? "F10" : "Do Not Save");
        HeadlessConsole otherConsole;
        SessionState other(otherConsole);
        if (f10) otherConsole.pushKey(keys::F10);
        else otherConsole.pushKeys({'q', keys::Enter, keys::Down, keys::Enter});
        bool ended = false;
        try {
            startUp(other, "");
            mainLoop(other);
        } catch (const ProgramEnd&) {
            ended = true;
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(readFile("ADDRESS.$$L"), readFile("ADDRESS.QVR"));
        EXPECT_EQ(readFile("ADDRESS.$$N"), std::string(1617, 'n'));
    }
}

TEST_F(CardFileGuardTest, ASaveRefusesAFileChangedOnDiskSinceItWasRead) {
    testkit::writeDataFile("ADDRESS.QVR", {card({"Ann"})});
    ASSERT_TRUE(start());
    testkit::writeDataFile("ADDRESS.QVR", {card({"Written by someone else"}), card({"x"})});
    s.records[1].setLine(1, "Mine");
    EXPECT_FALSE(saveDataFile(s, s));
    EXPECT_EQ(text(23, 3, 19), "CHANGED - NOT SAVED");
    EXPECT_EQ(testkit::readDataFile("ADDRESS.QVR").size(), 2u);
    EXPECT_EQ(s.records[1].line(1).substr(0, 4), "Mine");
}

TEST_F(CardFileGuardTest, AUsersLinkedCardFileIsSavedAtItsTarget) {
    const std::string real = dir.path() + "-sync";
    std::filesystem::create_directory(real);
    testkit::writeDataFile(real + "/ADDRESS.QVR", {card({"Ann"})});
    ::chmod((real + "/ADDRESS.QVR").c_str(), 0640);
    std::filesystem::create_symlink(real + "/ADDRESS.QVR", "ADDRESS.QVR");
    ASSERT_TRUE(start());
    s.records[1].setLine(1, "Synced");
    EXPECT_TRUE(saveDataFile(s, s));
    EXPECT_TRUE(std::filesystem::is_symlink("ADDRESS.QVR"));
    EXPECT_EQ(testkit::readDataFile(real + "/ADDRESS.QVR")[0].line(1).substr(0, 6), "Synced");
    struct stat info{};
    ::stat((real + "/ADDRESS.QVR").c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    std::filesystem::remove_all(real);
}

TEST_F(CardFileGuardTest, AUsersOwnLinkedPairStaysAPairInItsFolder) {
    // The data and notes files kept in another folder (synced, say), linked here.
    const std::string real = dir.path() + "-sync";
    std::filesystem::create_directory(real);
    testkit::writeDataFile(real + "/ADDRESS.QVR", {card({"Ann"}, {}, 10), card({"Bob"})});
    writeFile(real + "/ADDRESS.qvn", std::string(1617, 'n'));
    std::filesystem::create_symlink(real + "/ADDRESS.QVR", "ADDRESS.QVR");
    std::filesystem::create_symlink(real + "/ADDRESS.qvn", "ADDRESS.qvn");
    keys({keys::Esc, keys::PgDn, keys::F5});  // a first note for Bob: the notes file grows
    type("Bob's note");
    keys({keys::F5, keys::Esc, keys::F7});
    runProgram();
    EXPECT_EQ(text(23, 3, 19), "F7/File Quick Saved");
    EXPECT_TRUE(std::filesystem::is_symlink("ADDRESS.QVR"));
    EXPECT_TRUE(std::filesystem::is_symlink("ADDRESS.qvn"));
    const std::vector<Record> cards = testkit::readDataFile(real + "/ADDRESS.QVR");
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[1].noteLink(), 11);
    const std::string notes = readFile(real + "/ADDRESS.qvn");
    ASSERT_EQ(notes.size(), 2u * 1617);
    EXPECT_EQ(notes.substr(1617, 10), "Bob's note");
    EXPECT_FALSE(std::filesystem::exists(real + "/ADDRESS.$$J"));
    std::filesystem::remove_all(real);
}

TEST_F(CardFileGuardTest, NothingIsWrittenOnceTheDirectoryIsGone) {
    std::filesystem::create_directory("sub");
    ::chdir("sub");
    testkit::writeDataFile("ADDRESS.QVR", {card({"Ann"})});
    ASSERT_TRUE(start());
    ::chdir("..");
    std::filesystem::remove_all("sub");
    ::chdir("/");  // where the program is left after a directory it cannot restore
    s.modified = true;
    EXPECT_FALSE(saveDataFile(s, s));
    EXPECT_EQ(text(23, 3, 19), "Directory Is Gone! ");
    EXPECT_FALSE(std::filesystem::exists("/ADDRESS.QVR"));
    ::chdir(dir.path().c_str());
}

TEST_F(CardFileGuardTest, LinksPlantedForEveryOwnedNameReachNothingOutside) {
    // Planted by another user: a link of the user's own to a file of theirs is followed.
    if (!testkit::canActAsOtherUsers()) GTEST_SKIP() << "taking on another user's id needs root";
    const std::string outside = dir.path() + "-victim";
    std::filesystem::create_directory(outside);
    const char* owned[] = {"ADDRESS.$$L", "ADDRESS.$$N", "ADDRESS.$$J", "CAPTURE.QVR", "tempfile.$$$", "OldNote.$$$"};
    testkit::writeDataFile("ADDRESS.QVR", {card({"Ann"}, {}, 10), card({"Bob"})});
    writeFile("ADDRESS.qvn", std::string(1617, 'n'));
    for (const char* name : owned) {
        writeFile(outside + "/" + name, "victim");
        std::filesystem::create_symlink(outside + "/" + name, name);
        ::lchown(name, testkit::kNeighbour, testkit::kNeighbour);
    }
    ASSERT_TRUE(start());
    s.currentRecord = 2;
    captureRecord(s, s);
    s.currentRecord = 1;
    deleteRecord(s, s, s, s);  // a card with a note: notes and cards are written together
    EXPECT_TRUE(saveDataFile(s, s));
    makeBackups(s, s);
    for (const char* name : owned)
        EXPECT_EQ(readFile(outside + "/" + name), "victim") << name;
    EXPECT_EQ(testkit::readDataFile("CAPTURE.QVR").size(), 1u);
    EXPECT_FALSE(std::filesystem::is_symlink("ADDRESS.QVR"));
    std::filesystem::remove_all(outside);
}

}  // namespace
}  // namespace quorva
