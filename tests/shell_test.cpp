// Start-up, the main loop, the main menu with its function keys and the ways out.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "platform/files.h"

#include "files/reopen_file.h"
#include "shell/startup.h"
#include "files/file_results.h"
#include "store/data_file.h"
#include "testkit.h"
#include "window/window_layer.h"
#include "files/save_quit.h"

namespace quorva {
namespace {

using namespace testkit;

TEST(MenuColourFromCommandLine, ReadsTheLeadingNumber) {
    const struct {
        const char* tail;
        int colour;
    } cases[] = {
        {"31", 31},  {"23.6", 24}, {"  112", 112}, {"abc", 23}, {"0", 23},      {"-5", 23},
        {"", 23},    {"40000", 23}, {"32000", 32000}, {"3e1", 30}, {"22.5", 22}, {"31abc", 31},
        {"+47", 47}, {".", 23},
    };
    // The table fixes how the tail is read: leading spaces and a plus sign are skipped, digits
    // after the number are ignored, and an exponent is honoured ("3e1" gives 30). Fractions round,
    // with 23.6 giving 24 but 22.5 giving 22. Zero, negatives, 40000, an empty tail and text with
    // no number all give 23, while 32000 is still accepted.
    for (const auto& c : cases) EXPECT_EQ(menuColourFromCommandLine(c.tail), c.colour) << '"' << c.tail << '"';
}

// Sessions run on the SessionTest console. runProgram and resume return true only once the program
// has ended, and false when the queued keys run out first.
class ShellTest : public SessionTest {
protected:
    // The cards are written in this order, and session records count from 1, so s.records[2] is
    // Bob. readDataFile returns a vector that counts from 0, so the same card is saved[1] there.
    void threeCards() {
        writeDataFile("ADDRESS.QVR", {card({"Ann Archer", "1 Oak Lane"}), card({"Bob Baker", "2 Elm Road"}),
                                      card({"Cy Cole", "3 Ash Way"})});
    }
    // Starts the program, then lets `prepare` change the session before the main loop runs.
    template <typename Prepare>
    bool startThen(Prepare prepare) {
        // If start-up alone uses up the queued keys, `prepare` never runs and the result is false.
        try {
            startUp(s, "");
        } catch (const ScriptEnd&) {
            return false;
        }
        prepare();
        return resume();
    }
};

// With no quorva.dfl and no card file, start-up creates both empty and makes no .$$L backup. It
// shows one blank record and opens the menu with item 1 in attribute 0x70.
TEST_F(ShellTest, StartsOnAFreshDirectoryWithOneBlankRecordAndTheMenuOpen) {
    EXPECT_FALSE(runProgram());
    EXPECT_TRUE(std::filesystem::exists("quorva.dfl"));
    EXPECT_EQ(readFile("quorva.dfl"), "");
    EXPECT_EQ(readFile("ADDRESS.QVR"), "");  // stays empty until the first save
    EXPECT_FALSE(std::filesystem::exists("ADDRESS.$$L"));
    EXPECT_EQ(s.recordCount, 1);
    EXPECT_EQ(s.dataFileName, "ADDRESS.QVR");
    EXPECT_EQ(text(10, 28, 35), std::string(kBlankMarker));
    EXPECT_EQ(text(12, 68, 11), "ADDRESS.QVR");
    EXPECT_EQ(text(2, 6, 13), "\xB4 Main Menu \xC3");  // the menu's title on its top border
    EXPECT_EQ(text(3, 4, 12), "   File Menu");
    EXPECT_EQ(attr(3, 4), 0x70);  // item 1 highlighted
}

TEST_F(ShellTest, DefaultFileNamesTheDataFile) {
    const struct {
        const char* dfl;
        const char* dataFile;
    } cases[] = {
        {"my-file.txt", "MY-FILE.QVR"}, {"        ", "ADDRESS.QVR"}, {"MYCARDS \r\nPhone list", "MYCARDS.QVR"},
        {"my.cards", "MY.QVR"},         {"abc", "ABC.QVR"},
    };
    // The cases show how the name is built. The first word of the file's first line is upper-cased
    // and any extension is dropped, so "my.cards" gives "MY.QVR". A blank name falls back to
    // ADDRESS, and the card file is created under the resulting name.
    for (const auto& c : cases) {
        ScratchDirectory scratch;
        HeadlessConsole headless;
        SessionState session(headless);
        writeFile("quorva.dfl", c.dfl);
        // No keys are queued, so start-up ends the script; catching ScriptEnd lets the checks run.
        try {
            startUp(session, "");
        } catch (const ScriptEnd&) {
        }
        EXPECT_EQ(session.dataFileName, c.dataFile) << c.dfl;
        EXPECT_EQ(session.dataFileBase + ".QVR", c.dataFile);
        EXPECT_EQ(readFile("quorva.dfl"), c.dfl);  // never rewritten at start-up
        EXPECT_TRUE(std::filesystem::exists(c.dataFile));
    }
}

// The colour from the command line is used for both the border cell (3,3) and an item cell (5,4).
TEST_F(ShellTest, CommandLineColourIsUsedForTheMenu) {
    runProgram("31");
    EXPECT_EQ(s.menuColour, 31);
    EXPECT_EQ(attr(3, 3), 31);
    EXPECT_EQ(attr(5, 4), 31);
}

// "s" only moves the highlight to the Search item on row 9. Item 1 goes back to the default colour
// 23, and menuChoice stays 0 because nothing was chosen.
TEST_F(ShellTest, LetterKeysOnlyMoveTheHighlight) {
    threeCards();
    type("s");
    runProgram();
    EXPECT_EQ(text(9, 4, 13), "  Search Menu");
    EXPECT_EQ(attr(9, 4), 0x70);
    EXPECT_EQ(attr(3, 4), 23);
    EXPECT_EQ(s.menuChoice, 0);
}

// In the help box the title row is drawn in 0x7F and the eight key lines in 0x70. When the help
// closes, the menu comes back with item 1 highlighted.
TEST_F(ShellTest, HelpTextThenAboutBoxOnTheWayOut) {
    threeCards();
    press({"F1"});
    runProgram();
    EXPECT_EQ(screen(15, 24, 2, 22), R"(
┌───────────────────╖
│°  MENU MODE HELP °║
│ F2 Disp. Calendar ║
│ F3 Search/ReSearch║
│ F4 Capture Record ║
│ F6 Go To DOS Shell║
│ F7 Save & Continue║
│ F9 Delete Record  ║
│F10 Quit / No Save ║
╘═══════════════════╝
)");
    EXPECT_EQ(colours(16, 23, 3, 21, {{0x70, '.'}, {0x7F, 'B'}}), R"(
BBBBBBBBBBBBBBBBBBB
...................
...................
...................
...................
...................
...................
...................
)");
    EXPECT_EQ(attr(3, 4), 0x70);  // shown again with item 1 highlighted

    // Leaving the menu covers the help with the about box again.
    press({"F1", "Esc"});
    // After Esc leaves the menu, the same box shows the version text instead of the help.
    resume();
    EXPECT_EQ(screen(15, 24, 2, 22), R"(
┌───────────────────╖
│Quorva Version 1.2c║
│                   ║
│                   ║
│                   ║
│                   ║
│                   ║
│                   ║
│                   ║
╘═══════════════════╝
)");
}

TEST_F(ShellTest, QuickSaveWritesTheFileButLeavesTheBackup) {
    threeCards();
    const std::string opened = readFile("ADDRESS.QVR");
    // No keys are queued yet, so the first pass ends the script and returns false. F7 is only
    // queued afterwards, and the edit to Bob is already in memory when it is pressed.
    EXPECT_TRUE(startThen([&] { s.records[2].setLine(1, "Bea Baker"); }) == false);
    keys({keys::F7});
    resume();
    EXPECT_EQ(text(23, 3, 19), "F7/File Quick Saved");
    EXPECT_EQ(console.alertTones(), 0);
    const auto saved = readDataFile("ADDRESS.QVR");
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[1].line(1).substr(0, 9), "Bea Baker");
    EXPECT_EQ(readFile("ADDRESS.$$L"), opened);
    EXPECT_FALSE(std::filesystem::exists("tempfile.$$$"));
}

// A 1617-byte notes file makes start-up back it up as .$$N. F10 removes both backups, keeps the
// card file, and leaves row 1 blank in attribute 0x07.
TEST_F(ShellTest, F10EndsAtOnceAndRemovesTheBackups) {
    threeCards();
    writeFile("ADDRESS.qvn", std::string(1617, ' '));
    keys({keys::F10});
    EXPECT_TRUE(runProgram());
    EXPECT_FALSE(std::filesystem::exists("ADDRESS.$$L"));
    EXPECT_FALSE(std::filesystem::exists("ADDRESS.$$N"));
    EXPECT_TRUE(std::filesystem::exists("ADDRESS.QVR"));
    EXPECT_EQ(row(1), std::string(80, ' '));
    EXPECT_EQ(attr(1, 1), 0x07);
}

TEST_F(ShellTest, F10IsRefusedWhileANoteIsUnsaved) {
    // An empty file leaves `modified` as it was, so the flag survives start-up.
    s.modified = true;
    // Space closes the refusal notice. Afterwards F7 saves the single blank record, and only then
    // does F10 end the program.
    keys({keys::F10, keys::Space});
    EXPECT_FALSE(runProgram());
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_EQ(text(18, 28, 35), "         \xB3              \xB3          ") << "notice closed";
    EXPECT_EQ(text(3, 4, 12), "   File Menu");
    keys({keys::F7, keys::F10});
    EXPECT_TRUE(resume());
    EXPECT_EQ(readDataFile("ADDRESS.QVR").size(), 1u);
}

TEST_F(ShellTest, MustSaveNoticeBox) {
    runProgram();
    // The notice waits for a key, and none is queued, so it ends by throwing ScriptEnd. Its box,
    // colour 23 and one alert tone are already drawn by then.
    try {
        mustSaveNotice(s, s);
    } catch (const ScriptEnd&) {
    }
    EXPECT_EQ(text(18, 11, 52), "   You have created a note & must SAVE your work    ");
    EXPECT_EQ(text(17, 10, 1), "\xDA");
    EXPECT_EQ(attr(18, 11), 23);
    EXPECT_EQ(console.alertTones(), 1);
}

TEST_F(ShellTest, QuitMenuSaveEndsTheProgram) {
    threeCards();
    type("q");
    // The first Enter opens the Select box and the second picks its first item, "Save Current File
    // with Changes", which saves and leaves with quitChoice 1.
    keys({keys::Enter, keys::Enter});
    EXPECT_TRUE(runProgram());
    EXPECT_EQ(s.quitChoice, 1);
    EXPECT_EQ(readDataFile("ADDRESS.QVR").size(), 3u);
    EXPECT_FALSE(std::filesystem::exists("ADDRESS.$$L"));
}

TEST_F(ShellTest, QuitMenuWaysOfStaying) {
    // Esc in the Select menu, and dropping changes while a note is unsaved.
    s.modified = true;
    type("q");
    keys({keys::Enter});
    EXPECT_FALSE(runProgram());
    EXPECT_NE(row(3).find("\xB4 Select \xC3"), std::string::npos);
    EXPECT_EQ(text(3, 42, 1), "\xDA");
    EXPECT_EQ(text(4, 43, 31), " Save Current File with Changes");
    EXPECT_EQ(text(6, 43, 30), "  Save File With New File Name");
    EXPECT_EQ(attr(4, 43), 0x70);
    keys({keys::Esc});
    EXPECT_FALSE(resume());
    type("q");
    keys({keys::Enter, keys::Esc});
    EXPECT_FALSE(resume());
    EXPECT_EQ(s.quitChoice, 0);
    type("q");
    // Down then Enter picks "Do Not Save". With a note unsaved this raises the must-save notice,
    // which Space closes. That is the only tone in the test, and `modified` stays set.
    keys({keys::Enter, keys::Down, keys::Enter, keys::Space});
    EXPECT_FALSE(resume());
    EXPECT_EQ(s.quitChoice, 0);
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_TRUE(s.modified);

    // Without unsaved notes "Do Not Save" leaves without writing.
    s.modified = false;
    type("q");
    keys({keys::Enter, keys::Down, keys::Enter});
    EXPECT_TRUE(resume());
    EXPECT_EQ(readFile("ADDRESS.QVR"), "");
}

TEST_F(ShellTest, FailedSaveKeepsEverythingAndDoesNotLeave) {
    threeCards();
    const std::string opened = readFile("ADDRESS.QVR");
    EXPECT_FALSE(startThen([&] {
        s.records[1].setLine(1, "Changed");
        s.modified = true;
    }));
    // Capping file size at 100 bytes makes writing the new file fail. The card file keeps its
    // opened bytes and .$$L survives, so a later save from the Quit menu fails the same way and
    // quitChoice stays 0.
    testkit::FileSizeLimit diskFull(100);  // the new file cannot be written
    keys({keys::F7});
    resume();
    EXPECT_EQ(text(23, 3, 19), "ERROR - NOT SAVED! ");
    EXPECT_EQ(attr(23, 3), 0x7F);
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_TRUE(s.modified);
    EXPECT_EQ(readFile("ADDRESS.QVR"), opened);

    type("q");
    keys({keys::Enter, keys::Enter});
    EXPECT_FALSE(resume()) << "a failed save must not end the program";
    EXPECT_EQ(s.quitChoice, 0);
    EXPECT_EQ(readFile("ADDRESS.QVR"), opened);
    EXPECT_TRUE(std::filesystem::exists("ADDRESS.$$L"));
    EXPECT_EQ(s.records[1].line(1).substr(0, 7), "Changed");
}

TEST_F(ShellTest, F2ShowsTheRecordLimitAfterTheCalendar) {
    threeCards();
    // Esc closes the calendar; the record limit then appears in the status line.
    keys({keys::F2, keys::Esc});
    runProgram();
    EXPECT_EQ(text(23, 3, 19), " Max Records\xF3  1001");
}

// A directory nested deeper than a path can name: entered level by level,
// and removed the same way.
class DeepDirectory {
public:
    // 24 levels of 200-character names make a path of 24 × 201 = 4824 bytes. The test then
    // requires getcwd to fail on it. mkdir and chdir take only the short relative name, so each
    // call works at any depth.
    DeepDirectory() {
        for (int level = 0; level < kLevels; ++level) {
            ::mkdir(kLevelName.c_str(), 0700);
            EXPECT_EQ(::chdir(kLevelName.c_str()), 0);
        }
    }
    // Each pass removes the files at the current level, climbs one level and removes the now empty
    // directory. The error_code overloads keep a failure from throwing inside the destructor.
    ~DeepDirectory() {
        for (int level = 0; level < kLevels; ++level) {
            std::error_code ignored;
            for (const auto& entry : std::filesystem::directory_iterator(".", ignored))
                if (!entry.is_directory()) std::filesystem::remove(entry.path().filename(), ignored);
            ::chdir("..");
            ::rmdir(kLevelName.c_str());
        }
    }

private:
    static constexpr int kLevels = 24;
    inline static const std::string kLevelName = std::string(200, 'd');
};

// The directory is compared by inode because it has no usable path. The save after the shell must
// land back here, and never at the root where a failed return to the directory could send it.
TEST_F(ShellTest, CommandShellLeavesTheProgramInADirectoryTooDeepToName) {
    DeepDirectory deep;
    struct stat before{};
    ASSERT_EQ(::stat(".", &before), 0);
    char path[PATH_MAX];
    ASSERT_EQ(::getcwd(path, sizeof path), nullptr) << "the directory must be deeper than a path can name";
    threeCards();
    keys({keys::F6, keys::F7});
    EXPECT_FALSE(runProgram());
    struct stat after{};
    ASSERT_EQ(::stat(".", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_NE(text(23, 3, 19), "Directory Is Gone! ");
    EXPECT_FALSE(std::filesystem::exists("/ADDRESS.QVR"));
}

TEST_F(ShellTest, ADirectoryRemovedDuringTheCommandShellIsToldAtOnceAndNothingIsWrittenElsewhere) {
    std::filesystem::create_directory("sub");
    std::filesystem::current_path("sub");
    threeCards();
    const std::string sub = std::filesystem::current_path();
    // The directory is removed while the shell runs. Every later write, including F4's capture and
    // F7's save, must then fail instead of creating files elsewhere. dir.path() stays empty
    // because `sub` itself is gone.
    console.duringCommandInterpreter = [&] { std::filesystem::remove_all(sub); };
    keys({keys::F6});
    EXPECT_FALSE(runProgram());
    EXPECT_EQ(text(23, 3, 19), "Directory Is Gone! ");
    EXPECT_EQ(text(12, 68, 11), "ADDRESS.QVR");  // the screen is drawn again first
    s.modified = true;
    keys({keys::F4, keys::F7});
    EXPECT_FALSE(resume());
    EXPECT_EQ(text(23, 3, 19), "Directory Is Gone! ");
    for (const char* name : {"/ADDRESS.QVR", "/CAPTURE.QVR", "/ADDRESS.qvn", "/quorva.dfl"})
        EXPECT_FALSE(std::filesystem::exists(name)) << name;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    // The current directory no longer exists, so the test returns to the scratch directory before
    // teardown.
    std::filesystem::current_path(dir.path());
}

TEST_F(ShellTest, F9DeletesWithoutAskingAndTheNextDeleteAsksAgain) {
    threeCards();
    keys({keys::F9});
    runProgram();
    EXPECT_EQ(text(23, 3, 19), " F9/Record Deleted ");
    EXPECT_EQ(s.recordCount, 2);
    EXPECT_FALSE(windowOpen(s, 3));
    // "Delete Record" from the menu asks; Esc keeps the record.
    keys({keys::Down, keys::Down, keys::Down, keys::Enter, keys::Esc});
    resume();
    EXPECT_EQ(s.recordCount, 2);
}

TEST_F(ShellTest, CommandShellRestoresDirectoryAndScreen) {
    threeCards();
    // Record 2 is made current before the shell so the redraw can be checked against Bob Baker.
    EXPECT_FALSE(startThen([&] { s.currentRecord = 2; }));
    const std::string before = std::filesystem::current_path().string();
    std::filesystem::create_directory("elsewhere");
    std::filesystem::current_path("elsewhere");  // as if the shell had wandered off
    std::filesystem::current_path(before);
    keys({keys::F6});
    resume();
    ASSERT_EQ(console.shellBanners.size(), 1u);
    EXPECT_EQ(console.shellBanners[0],
              "* DOS SHELL MODE - AFTER DOS SESSION, TYPE 'EXIT' & ENTER TO RETURN TO QUORVA *");
    EXPECT_EQ(std::filesystem::current_path().string(), before);
    EXPECT_EQ(text(8, 28, 9), "Bob Baker");
    EXPECT_EQ(text(1, 28, 10), "1 Oak Lane");
    // The directory panel shows only the first 12 characters of the path.
    EXPECT_EQ(text(10, 68, 12), before.substr(0, 12));
    EXPECT_EQ(text(12, 68, 11), "ADDRESS.QVR");
    EXPECT_EQ(text(16, 3, 6), "Quorva");
    EXPECT_EQ(text(3, 4, 12), "   File Menu");
}

TEST_F(ShellTest, InsertAndAppendFromTheMenu) {
    threeCards();
    // "i" inserts a blank record and makes it current; Ann Archer, the record it was inserted
    // before, is drawn lower at row 16. "a" appends at the end, so the current record becomes the
    // last one, 5.
    type("i");
    keys({keys::Enter});
    runProgram();
    EXPECT_EQ(s.recordCount, 4);
    EXPECT_EQ(text(10, 28, 35), std::string(kBlankMarker));
    EXPECT_EQ(text(16, 28, 10), "Ann Archer");

    type("a");
    keys({keys::Enter});
    resume();
    EXPECT_EQ(s.recordCount, 5);
    EXPECT_EQ(s.currentRecord, 5);
}


TEST_F(ShellTest, ReopenCheckReloadsOnlyWhenSomethingChanged) {
    threeCards();
    runProgram();
    s.records[1].setLine(1, "Unsaved edit");
    s.pickedIndex = 0;  // the open file picked again as the first entry of the list
    // Passing 0 as pickedIndex with the same directory keeps the unsaved edit. A later index, or a
    // different current directory, reloads the file from disk and records the directory and name
    // loaded.
    reopenIfChanged(s, s, s, s);
    EXPECT_EQ(s.records[1].line(1).substr(0, 12), "Unsaved edit");

    s.pickedIndex = 2;  // picked again further down the list
    reopenIfChanged(s, s, s, s);
    EXPECT_EQ(s.records[1].line(1).substr(0, 10), "Ann Archer");

    s.pickedIndex = 0;
    s.records[1].setLine(1, "Unsaved edit");
    s.currentDirectory = "/somewhere/else";
    reopenIfChanged(s, s, s, s);
    EXPECT_EQ(s.records[1].line(1).substr(0, 10), "Ann Archer");
    EXPECT_EQ(s.loadedDirectory, std::filesystem::current_path().string());
    EXPECT_EQ(s.lastLoadedName, "ADDRESS.QVR");
}

TEST_F(ShellTest, EscGoesToEditModeBetweenTheModeHints) {
    threeCards();
    keys({keys::Esc});
    runProgram();
    EXPECT_EQ(text(14, 68, 10), "[ESC]\xF9MENU");
    EXPECT_EQ(text(15, 69, 9), "[F5]\xF9NOTE");
    // The first pass ended while still in edit mode. This Esc enters edit mode again, and the
    // second returns to the menu.
    keys({keys::Esc, keys::Esc});  // the unfinished pass is gone: into edit mode again, then out
    resume();
    EXPECT_EQ(text(15, 69, 10), " & SCROLL ");
    EXPECT_EQ(text(3, 4, 12), "   File Menu");
}

TEST_F(ShellTest, DemoScriptMakesAFileTheProgramOpens) {
    const auto script = std::filesystem::path(QUORVA_SOURCE_DIR) / "scripts" / "make-demo";
    const std::string command = "'" + script.string() + "' demo >/dev/null";
    // The script runs twice, and the second run must also succeed over the demo directory the
    // first one made.
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_EQ(std::system(command.c_str()), 0) << "running it again refreshes the demo";
    std::filesystem::current_path("demo");
    EXPECT_EQ(readFile("quorva.dfl"), "ADDRESS ");
    // The notes file is made of 1617-byte blocks. The first block's line ends show at offset 75
    // and at its last two bytes, and each of the 12 cards links to block 9, 10 or 11.
    EXPECT_EQ(fileLength("ADDRESS.qvn") % 1617, 0);
    EXPECT_FALSE(runProgram());
    EXPECT_EQ(s.recordCount, 12);
    EXPECT_EQ(text(8, 28, 15), "Abigail Fenwick");
    EXPECT_EQ(text(15, 79, 1), "\xA5");
    for (int k = 1; k <= s.recordCount; ++k) {
        const Record& r = s.records[k];
        EXPECT_NE(r.line(1), std::string(35, ' ')) << k;
        EXPECT_TRUE(r.noteLink() == 9 || r.noteLink() == 10 || r.noteLink() == 11) << k;
    }
    const std::string notes = readFile("ADDRESS.qvn");
    EXPECT_EQ(notes.substr(75, 2), "\r\n");
    EXPECT_EQ(notes.substr(1617 - 2, 2), "\r\n");
    std::filesystem::current_path(dir.path());
}

}  // namespace
}  // namespace quorva
