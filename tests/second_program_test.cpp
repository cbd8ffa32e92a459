// A second program on a card file that another program has open: it shows
// the cards and notes it loaded, writes nothing beside the open file, saves
// under a new name its own cards with its own notes, and leaves after only
// looking; and a capture goes into the capture file only under its lock.
#include <csignal>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "platform/headless_console.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "testkit.h"

namespace quorva {
namespace {

using testkit::card;
using testkit::readDataFile;
using testkit::readFile;
using testkit::writeFile;

// One note block whose first line is `first`.
std::string block(const std::string& first) {
    std::string bytes = fitWidth(first, 75) + "\r\n";
    for (int line = 2; line <= 21; ++line) bytes += std::string(75, ' ') + "\r\n";
    return bytes;
}

// A program of its own, on a screen of its own, in the current directory:
// keys (by their names) and text are queued, then the program runs until
// they are used up.
class Program {
public:
    Program() { session.fixedDate = CalendarDate{1993, 6, 6}; }
    Program& press(std::initializer_list<std::string_view> keys) {
        testkit::pressKeys(screen, keys);
        return *this;
    }
    Program& type(const std::string& text) {
        screen.pushText(text);
        return *this;
    }
    // True when the program ended.
    bool start() { return go(true); }
    bool run() { return go(false); }
    // What ending the process does to the lock a program held.
    void ended() { session.cardFileLock.release(); }
    std::string message() const { return screen.textAt(23, 3, 19); }
    std::string text(int row, int column, int length) const { return screen.textAt(row, column, length); }

    HeadlessConsole screen;
    SessionState session{screen};

private:
    bool go(bool starting) {
        try {
            if (starting) startUp(session, "");
            mainLoop(session);
        } catch (const ScriptEnd&) {
            return false;
        } catch (const ProgramEnd&) {
            return true;
        }
        return false;
    }
};

std::map<std::string, std::string> filesHere() {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        files[entry.path().filename().string()] = readFile(entry.path().string());
    return files;
}

const std::vector<Record> kCards = {card({"Ann"}, {}, 10), card({"Bob"}, {}, 11), card({"Cat"}, {}, 12),
                                    card({"Dan"}, {}, 13)};
const std::string kNotes = block("note A") + block("note B") + block("note C") + block("note D");

class SecondProgramTest : public ::testing::Test {
protected:
    SecondProgramTest() {
        testkit::writeDataFile("ADDRESS.QVR", kCards);
        writeFile("ADDRESS.qvn", kNotes);
        first.start();
        second.start();
    }
    // The first program deletes Bob, and his note with him, and saves.
    void firstDeletesBobAndSaves() {
        first.press({"Esc", "PgDn", "Esc", "F9", "F7"}).run();
        ASSERT_EQ(first.message(), "F7/File Quick Saved");
        ASSERT_EQ(readFile("ADDRESS.qvn"), block("note A") + block("note C") + block("note D"));
    }

    testkit::ScratchDirectory dir;
    Program first, second;
};

TEST_F(SecondProgramTest, SavedUnderANewNameAtQuitItsCardsGoWithTheNotesItLoaded) {
    EXPECT_EQ(second.message(), "Open Elsewhere: R/O");
    firstDeletesBobAndSaves();
    ASSERT_TRUE(second.press({"q", "Enter", "Down", "Down", "Enter"}).type("copy").press({"Enter"}).run());
    EXPECT_EQ(readDataFile("COPY.QVR"), kCards);
    EXPECT_EQ(readFile("COPY.qvn"), kNotes);
    EXPECT_EQ(readDataFile("ADDRESS.QVR").size(), 3u) << "the first program's file stays as it saved it";
}

TEST_F(SecondProgramTest, SavedUnderANewNameOnTheWayToAnotherFileTheNotesAreThoseItLoaded) {
    firstDeletesBobAndSaves();
    EXPECT_FALSE(second.press({"f", "Enter", "Enter", "Down", "Down", "Enter"}).type("copy").press({"Enter"}).run());
    EXPECT_EQ(readDataFile("COPY.QVR"), kCards);
    EXPECT_EQ(readFile("COPY.qvn"), kNotes);
}

TEST_F(SecondProgramTest, ItsNoteWindowShowsTheNotesItLoaded) {
    firstDeletesBobAndSaves();
    second.press({"Esc", "PgDn", "PgDn", "F5"}).run();
    EXPECT_EQ(second.text(3, 3, 6), "note C") << "Cat's own note, not the one now third on disk";
}

TEST_F(SecondProgramTest, OnlyLookingAtANoteWritesNothingAndLetsItLeave) {
    const std::map<std::string, std::string> before = filesHere();
    EXPECT_TRUE(second.press({"Esc", "PgDn", "F5", "F5", "Esc", "F10"}).run());
    EXPECT_EQ(filesHere(), before);
}

TEST_F(SecondProgramTest, ItsChangedNotesNeverReplaceNotesTheFirstProgramChangedSince) {
    // Each changes a note: the second in memory, the first in place, and the
    // first leaves. The second may then save only what it read.
    second.press({"Esc", "F5", "Down"}).type("more").press({"F5", "Esc"}).run();
    ASSERT_TRUE(first.press({"Esc", "PgDn", "PgDn", "F5", "Down"}).type("edited").press({"F5", "Esc", "F10"}).run());
    first.ended();
    const std::string firstsNotes = readFile("ADDRESS.qvn");
    ASSERT_EQ(firstsNotes.substr(2 * 1617 + 77, 6), "edited");
    second.press({"F7"}).run();
    EXPECT_EQ(second.message(), "CHANGED - NOT SAVED");
    EXPECT_EQ(readFile("ADDRESS.qvn"), firstsNotes);
}

TEST_F(SecondProgramTest, ARecoveryFileAtAHangUpPairsItsCardsWithTheNotesItLoaded) {
    firstDeletesBobAndSaves();
    second.press({"Esc"}).type("Z");  // Ann's first line changed, not saved
    second.screen.endSignal = SIGHUP;
    ASSERT_TRUE(second.run());
    std::vector<Record> expected = kCards;
    expected[0].setLine(1, "Znn");
    EXPECT_EQ(readDataFile("RECOVER1.QVR"), expected);
    EXPECT_EQ(readFile("RECOVER1.qvn"), kNotes);
}

TEST(CaptureLockTest, ACaptureFileAnotherProgramHasOpenIsNeitherWrittenNorRenamed) {
    testkit::ScratchDirectory dir;
    testkit::writeDataFile("CAPTURE.QVR", {card({"Captured"})});
    testkit::writeDataFile("ADDRESS.QVR", {card({"Ann"})});
    writeFile("quorva.dfl", "CAPTURE");
    Program open;
    open.start();
    writeFile("quorva.dfl", "ADDRESS");
    Program capturing;
    capturing.press({"F4"}).start();
    EXPECT_EQ(capturing.message(), "Capture File In Use");
    capturing.press({"c", "Enter", "Down", "Down", "Enter"}).type("new").press({"Enter"}).run();
    EXPECT_EQ(capturing.message(), "Capture File In Use");
    EXPECT_EQ(readDataFile("CAPTURE.QVR"), (std::vector<Record>{card({"Captured"})}));
    EXPECT_FALSE(std::filesystem::exists("NEW.QVR"));
    open.press({"F7"}).run();
    EXPECT_EQ(open.message(), "F7/File Quick Saved");
}

}  // namespace
}  // namespace quorva
