/*
 * Drives the file menu through a headless console: keys are queued before each call, the screen is
 * read back by row, column and width, and the working directory's files are checked afterwards.
 * FileMenuTest starts a session with one record and both directories set to the working directory.
 * Its helpers swallow ScriptEnd, so a call the script leaves unfinished still returns to the
 * checks. Delete, save-as and rename handle a data file together with its notes (.qvn), notes
 * backup (.$$N), data backup (.$$L) and lock (.$$K). SaveAsAtQuitTest prepares those companions
 * with distinct contents, to show which copy ends up where.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "files/file_menu.h"
#include "platform/atomic_file.h"
#include "testkit.h"
#include "window/window_layer.h"
#include "files/change_directory.h"
#include "files/confirm_delete.h"
#include "files/file_picker.h"
#include "files/name_dialog.h"
#include "files/save_quit.h"
#include "shell/main_loop.h"
#include "shell/startup.h"

namespace quorva {
namespace {

using testkit::card;
using testkit::readFile;
using testkit::SessionTest;
using testkit::writeFile;

class FileMenuTest : public SessionTest {
protected:
    FileMenuTest() {
        initWindowLayer(s, 5);
        s.records.reset(s.recordLimit);
        s.recordCount = 1;
        // Records are used from index 1, so recordCount 1 with records[1] set is a session of one
        // card.
        s.records[1] = card({"only"});
        // With current and loaded directory equal, the session counts as being where its file came
        // from.
        s.currentDirectory = s.loadedDirectory = currentWorkingDirectory();
    }
    template <typename F>
    void run(F&& operation) {
        try {
            operation(s);
        } catch (const ScriptEnd&) {
        }
    }
    // The session is passed as each of the four interfaces filePicker takes.
    void pick(std::string_view pattern, PickerMode mode = PickerMode::Load) {
        try {
            filePicker(s, s, s, s, pattern, mode);
        } catch (const ScriptEnd&) {
        }
    }
    void name(NameDialogMode mode) {
        run([mode](SessionState& session) { nameDialog(session, session, session, mode); });
    }
    // The status line, 19 columns from row 23, column 3. Every message checked is exactly 19
    // characters, such as "No *.FNT Files Seen" and "Can't, File Is Open".
    std::string message() const { return text(23, 3, 19); }
};

// The pattern matches regardless of case, so "mail.qvr" is listed and "notes.txt" is not. Names
// are shown in upper case, sorted, one per row from row 6, and the first empty row stays blank.
TEST_F(FileMenuTest, PickerListsSortedUpperCaseNamesAndLoadsTheChoice) {
    for (const char* name : {"ZEBRA.QVR", "ADDRESS.QVR", "mail.qvr", "notes.txt"}) writeFile(name, "");
    s.fontFileName = "OLD.FNT";
    pick("*.QVR");
    EXPECT_NE(text(5, 4, 16).find(" LOAD "), std::string::npos);
    EXPECT_EQ(text(6, 5, 14), "ADDRESS.QVR   ");
    EXPECT_EQ(text(7, 5, 14), "MAIL.QVR      ");
    EXPECT_EQ(text(8, 5, 14), "ZEBRA.QVR     ");
    EXPECT_EQ(text(9, 5, 14), "              ");

    // Windows are reset so the second pick opens its list afresh.
    initWindowLayer(s, 5);
    // Down then Enter takes the second entry: pickedIndex counts from 0. Loading a data file also
    // clears the chosen font.
    keys({keys::Down, keys::Enter});
    pick("*.QVR");
    EXPECT_EQ(s.dataFileName, "MAIL.QVR");
    EXPECT_EQ(s.pickedIndex, 1);
    EXPECT_EQ(s.fontFileName, "");
    EXPECT_FALSE(windowOpen(s, 1));
}

// With one match, the list gets an empty second entry. Choosing it keeps the data file name,
// though pickedIndex is still 1. In Delete mode it uses up the keys but asks nothing and removes
// nothing.
TEST_F(FileMenuTest, SingleFileGetsAnEmptySecondEntryThatChangesNothing) {
    writeFile("ONE.QVR", "x");
    s.dataFileName = "ADDRESS.QVR";
    keys({keys::Down, keys::Enter});
    pick("*.QVR");
    EXPECT_EQ(s.dataFileName, "ADDRESS.QVR");
    EXPECT_EQ(s.pickedIndex, 1);

    keys({keys::Down, keys::Enter});
    pick("*.QVR", PickerMode::Delete);
    EXPECT_TRUE(console.script.empty());
    EXPECT_FALSE(windowOpen(s, 3)) << "no confirmation for the empty entry";
    EXPECT_TRUE(fileExists("ONE.QVR"));
}

// Both patterns must produce the same fixed message naming *.FNT. Tones are cleared each round, so
// the alert count is per pick.
TEST_F(FileMenuTest, NoMatchingFilesShowsTheOneMessage) {
    writeFile("ADDRESS.QVR", "");
    for (const char* pattern : {"*.FNT", "*.XYZ"}) {
        console.tones.clear();
        pick(pattern);
        EXPECT_EQ(message(), "No *.FNT Files Seen");
        EXPECT_EQ(attr(23, 3), 0x7F);
        EXPECT_EQ(console.alertTones(), 1);
        EXPECT_FALSE(windowOpen(s, 1));
    }
}

// End moves to the last entry, TIMES.FNT. Picking a font leaves the data file name alone.
TEST_F(FileMenuTest, FontPickerResultAndEscClearsIt) {
    writeFile("COURIER.FNT", "f");
    writeFile("times.fnt", "f");
    keys({keys::End, keys::Enter});
    pick("*.FNT", PickerMode::Font);
    EXPECT_EQ(s.fontFileName, "TIMES.FNT");
    EXPECT_EQ(s.dataFileName, "ADDRESS.QVR");

    keys({keys::Esc});
    pick("*.FNT", PickerMode::Font);
    EXPECT_EQ(s.fontFileName, "");

    // A font picked before is not sent again when none can be picked now.
    s.fontFileName = "TIMES.FNT";
    (void)removeFile("COURIER.FNT");
    (void)removeFile("times.fnt");
    // With no fonts to list, the earlier choice is cleared rather than kept.
    pick("*.FNT", PickerMode::Font);
    EXPECT_EQ(s.fontFileName, "");
}

// The list holds ADDRESS.QVR and OLD.QVR, so Down selects OLD. A confirmed delete removes OLD.QVR,
// OLD.qvn and OLD.$$N but leaves OLD.$$L, with no alert.
TEST_F(FileMenuTest, DeleteTakesNotesAndNotesBackupButKeepsDataBackup) {
    s.dataFileName = "ADDRESS.QVR";
    for (const char* name : {"ADDRESS.QVR", "OLD.QVR", "OLD.qvn", "OLD.$$N", "OLD.$$L"}) writeFile(name, "x");

    // Answer N: nothing goes.
    keys({keys::Down, keys::Enter, 'n', keys::Enter});
    pick("*.QVR", PickerMode::Delete);
    for (const char* name : {"OLD.QVR", "OLD.qvn", "OLD.$$N"}) EXPECT_TRUE(fileExists(name)) << name;

    // Esc in the confirmation: nothing goes.
    keys({keys::Down, keys::Enter, keys::Esc});
    pick("*.QVR", PickerMode::Delete);
    EXPECT_TRUE(fileExists("OLD.QVR"));

    // The box shows its question with "Y" offered.
    keys({keys::Down, keys::Enter});
    // Only Down and Enter are queued, so the script ends inside the confirmation and its box is
    // still drawn when the screen is read.
    pick("*.QVR", PickerMode::Delete);
    EXPECT_NE(text(5, 4, 16).find(" DELETE "), std::string::npos);
    EXPECT_NE(text(17, 10, 50).find("Y to Confirm, N to Cancel"), std::string::npos);
    EXPECT_EQ(text(18, 11, 42), " Please confirm your decision to DELETE: Y");
    // Windows and screen are cleared so the last delete starts from a blank display.
    initWindowLayer(s, 5);
    console.screen = Screen{};

    // The final Enter accepts the offered Y.
    keys({keys::Down, keys::Enter, keys::Enter});
    pick("*.QVR", PickerMode::Delete);
    EXPECT_FALSE(fileExists("OLD.QVR"));
    EXPECT_FALSE(fileExists("OLD.qvn"));
    EXPECT_FALSE(fileExists("OLD.$$N"));
    EXPECT_TRUE(fileExists("OLD.$$L"));
    EXPECT_TRUE(fileExists("ADDRESS.QVR"));
    EXPECT_EQ(console.alertTones(), 0);
}

// The open file is recognised though it was written in lower case. The refusal comes before any
// confirmation, so window 3 never opens.
TEST_F(FileMenuTest, DeletingTheOpenFileIsRefused) {
    s.dataFileName = "ADDRESS.QVR";
    writeFile("address.qvr", "x");
    writeFile("B.QVR", "x");
    keys({keys::Enter});
    pick("*.QVR", PickerMode::Delete);
    EXPECT_EQ(message(), "Can't, File Is Open");
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_TRUE(fileExists("ADDRESS.QVR"));
    EXPECT_FALSE(windowOpen(s, 3));
}

TEST_F(FileMenuTest, AFileAnotherProgramHasOpenIsNotDeleted) {
    s.dataFileName = "ADDRESS.QVR";
    for (const char* name : {"ADDRESS.QVR", "OLD.QVR", "OLD.qvn", "OLD.$$N"}) writeFile(name, "x");
    FileLock otherProgram;
    // The test takes the lock on OLD.$$K itself, standing in for another program holding OLD.
    ASSERT_FALSE(FileLock::acquire("OLD.$$K", otherProgram));
    keys({keys::Down, keys::Enter, keys::Enter});
    pick("*.QVR", PickerMode::Delete);
    EXPECT_EQ(message(), "IN USE-NOT DELETED!");
    EXPECT_EQ(console.alertTones(), 1);
    // A refused delete removes none of the files, the lock file included.
    for (const char* name : {"OLD.QVR", "OLD.qvn", "OLD.$$N", "OLD.$$K"}) EXPECT_TRUE(fileExists(name)) << name;

    otherProgram.release();  // the other program has left
    keys({keys::Down, keys::Enter, keys::Enter});
    pick("*.QVR", PickerMode::Delete);
    // Once the lock is free, the lock file goes along with the data, notes and notes backup.
    for (const char* name : {"OLD.QVR", "OLD.qvn", "OLD.$$N", "OLD.$$K"}) EXPECT_FALSE(fileExists(name)) << name;
}

// Enter alone accepts the offered Y. A typed y or Y counts only when followed by Enter, and Esc or
// Del before Enter means no. Window 3 is closed after every answer.
TEST_F(FileMenuTest, ConfirmDeleteAnswers) {
    const struct {
        std::vector<int> keys;
        bool confirmed;
    } cases[] = {
        {{keys::Enter}, true},
        {{'n', keys::Enter}, false},
        {{'y', keys::Enter}, true},
        {{'Y', keys::Esc}, false},
        {{keys::Del, keys::Enter}, false},
    };
    for (const auto& c : cases) {
        console.pushKeys(c.keys);
        EXPECT_EQ(confirmDelete(s, s), c.confirmed);
        EXPECT_FALSE(windowOpen(s, 3));
    }
    // It also closes the help window of edit mode.
    openWindow(s, 2, {1, 1, 20, 10}, {Border::Single, 23});
    keys({keys::Enter});
    confirmDelete(s, s);
    EXPECT_FALSE(windowOpen(s, 2));
}

// The typed text is upper-cased, spaces and ':' are dropped, any extension is replaced by .QVR,
// and '-' and '_' are kept. An all-blank or empty name, or Esc, leaves the data file name alone.
// The last case succeeds, so typedName and dataFileBase hold its result.
TEST_F(FileMenuTest, NameDialogMakesABaseNameOrDoesNothing) {
    const struct {
        const char* typed;
        int endKey;
        const char* dataFileName;
    } cases[] = {
        {"my file.txt", keys::Enter, "MYFILE.QVR"},
        {"        ", keys::Enter, "ADDRESS.QVR"},
        {"", keys::Enter, "ADDRESS.QVR"},
        {"other", keys::Esc, "ADDRESS.QVR"},
        {"a-b_c:d", keys::Enter, "A-B_CD.QVR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        s.dataFileName = "ADDRESS.QVR";
        type(c.typed);
        keys({c.endKey});
        name(NameDialogMode::OpenNew);
        EXPECT_EQ(s.dataFileName, c.dataFileName);
        EXPECT_FALSE(windowOpen(s, 4));
    }
    EXPECT_EQ(s.typedName, "A-B_CD.QVR");
    EXPECT_EQ(s.dataFileBase, "A-B_CD");
}

// quorva.dfl starts with the 8-byte base name padded with spaces, and the bytes after it are kept
// unchanged. Naming the default also renames the open data file.
TEST_F(FileMenuTest, NamingTheDefaultKeepsTheTitleBytesAndNeverTakesAnotherFilesName) {
    writeFile("quorva.dfl", "ADDRESS Club Members 1993\r\n");
    s.dataFileName = "ADDRESS.QVR";
    type("mail");
    keys({keys::Enter});
    name(NameDialogMode::NameDefault);
    EXPECT_EQ(readFile("quorva.dfl"), "MAIL    Club Members 1993\r\n");
    EXPECT_EQ(s.dataFileName, "MAIL.QVR") << "the records in memory are saved under the new default";

    // A default naming another existing data file must not make the next save overwrite it.
    writeFile("OTHER.QVR", std::string(256, 'o'));
    type("other");
    keys({keys::Enter});
    name(NameDialogMode::NameDefault);
    EXPECT_EQ(readFile("quorva.dfl").substr(0, 8), "OTHER   ");
    EXPECT_EQ(s.dataFileName, "MAIL.QVR");

    (void)removeFile("quorva.dfl");
    type("x");
    keys({keys::Enter});
    // With no quorva.dfl, the file is created holding only the padded name: "X" and seven spaces,
    // no line end.
    name(NameDialogMode::NameDefault);
    EXPECT_EQ(readFile("quorva.dfl"), "X       ");
}

TEST_F(FileMenuTest, RenamingTheOpenFileTakesItsNotesAlong) {
    // A new default and a save-as before opening another file both keep the open
    // records under a new name: their note links must find the same notes there.
    writeFile("ADDRESS.qvn", std::string(1617, 'n'));
    // The notes are copied, not moved, under each new name, so note links in the open records find
    // the same blocks.
    type("mail");
    keys({keys::Enter});
    name(NameDialogMode::NameDefault);
    EXPECT_EQ(s.dataFileName, "MAIL.QVR");
    EXPECT_EQ(readFile("MAIL.qvn"), std::string(1617, 'n'));

    type("club");
    keys({keys::Enter});
    name(NameDialogMode::SaveAsBeforeLeaving);
    EXPECT_EQ(s.dataFileName, "CLUB.QVR");
    EXPECT_EQ(readFile("CLUB.qvn"), std::string(1617, 'n'));
    EXPECT_EQ(readFile("MAIL.qvn"), std::string(1617, 'n')) << "the old name keeps its notes";
}

class SaveAsAtQuitTest : public FileMenuTest {
protected:
    // OLD.QVR holds "now" and its backup "opened". The current notes are 1617 'n' and the notes
    // backup 1617 'o', so every check shows which copy landed where. The session also holds the
    // lock on OLD.$$K.
    SaveAsAtQuitTest() {
        s.dataFileName = "OLD.QVR";
        writeFile("OLD.QVR", "now");
        writeFile("OLD.$$L", "opened");
        writeFile("OLD.qvn", notesNow);
        writeFile("OLD.$$N", notesOpened);
        // "opened" is 6 bytes; a backup of any other length counts as incomplete.
        s.backupLength = 6;  // the backup was made of the file as opened
        s.dataFileOnDiskPath = "OLD.QVR";
        s.dataFileOnDisk = identityOf("OLD.QVR");
        EXPECT_FALSE(FileLock::acquire("OLD.$$K", s.cardFileLock));
    }
    // Quit Menu, "Save File With New File Name", `name`.
    void quitSavingAs(const std::string& name) {
        // Two Downs reach the third quit-menu item, "Save File With New File Name".
        keys({keys::Down, keys::Down, keys::Enter});
        type(name);
        keys({keys::Enter});
        run([](SessionState& t) { saveQuitChoice(t, t, t, Leaving::Program); });
    }
    const std::string notesNow = std::string(1617, 'n');
    const std::string notesOpened = std::string(1617, 'o');
};

// The 3-byte backup differs from backupLength 6. So OLD.QVR is not replaced, and the backup is
// kept for another try. quitChoice 3 and the save under NEW still go ahead.
TEST_F(SaveAsAtQuitTest, AnIncompleteBackupLeavesTheOldFileAlone) {
    writeFile("OLD.$$L", "ope");  // cut short by a full disk
    quitSavingAs("new");
    EXPECT_EQ(s.quitChoice, 3);
    EXPECT_EQ(text(23, 3, 19), "Backup Incomplete! ");
    EXPECT_EQ(readWholeFile("OLD.QVR"), "now");
    EXPECT_EQ(readWholeFile("OLD.$$L"), "ope");
    EXPECT_EQ(readWholeFile("NEW.qvn"), notesNow) << "the cards are saved under the new name all the same";
}

TEST_F(SaveAsAtQuitTest, ASessionThatDoesNotWriteTheFileLeavesItAlone) {
    // Without the session's lock on OLD, none of OLD's files are touched, though the records still
    // move to NEW.QVR.
    s.cardFileLock.release();
    quitSavingAs("new");
    EXPECT_EQ(s.dataFileName, "NEW.QVR");
    EXPECT_EQ(readWholeFile("OLD.QVR"), "now");
    EXPECT_EQ(readWholeFile("OLD.qvn"), notesNow);
    EXPECT_EQ(readWholeFile("OLD.$$L"), "opened");
}

// NEW gets the records and the current notes. OLD.QVR and OLD.qvn are then restored from their
// backups, and both backups and the lock file are removed.
TEST_F(SaveAsAtQuitTest, PutsTheOldFileBackAfterSavingTheCardsWithTheirNotesUnderTheNewName) {
    quitSavingAs("new");
    EXPECT_EQ(s.quitChoice, 3);
    EXPECT_EQ(s.dataFileName, "NEW.QVR");
    EXPECT_FALSE(s.modified);
    EXPECT_EQ(testkit::readDataFile("NEW.QVR"), std::vector<Record>{card({"only"})});
    EXPECT_EQ(readWholeFile("NEW.qvn"), notesNow);
    EXPECT_EQ(readWholeFile("OLD.QVR"), "opened");
    EXPECT_EQ(readFile("OLD.qvn"), notesOpened) << "the old notes come back under their own name";
    EXPECT_FALSE(fileExists("OLD.$$L"));
    EXPECT_FALSE(fileExists("OLD.$$N"));
    EXPECT_FALSE(fileExists("OLD.$$K")) << "the old file is no longer held";
}

TEST_F(SaveAsAtQuitTest, TakesAlongTheNotesFileInUseWhenAnotherDiffersOnlyInCase) {
    // OLD.QVN and OLD.qvn exist side by side. Only the one in use moves to NEW, and only it gets
    // its backup back.
    writeFile("OLD.QVN", "stale notes");  // the notes in use are "OLD.qvn"
    quitSavingAs("new");
    EXPECT_EQ(readWholeFile("NEW.QVN"), notesNow);
    EXPECT_EQ(readWholeFile("OLD.qvn"), notesOpened) << "the old file finds its notes as opened";
}

// Saving under the new name failed: the old file is not put back, and the
// program does not end.
TEST_F(SaveAsAtQuitTest, NothingIsPutBackWhenTheCardsCouldNotBeSaved) {
    {
        // Files written inside this block are limited to 100 bytes, which makes the save fail. The
        // limit ends with the block, before the files are read back.
        testkit::FileSizeLimit full(100);
        quitSavingAs("new");
    }
    EXPECT_EQ(s.quitChoice, 0);
    EXPECT_EQ(text(23, 3, 19), "ERROR - NOT SAVED! ");
    EXPECT_EQ(readWholeFile("OLD.QVR"), "now");
    EXPECT_EQ(readWholeFile("OLD.qvn"), notesNow);
    EXPECT_TRUE(fileExists("OLD.$$L"));
    // A failed save leaves no partial NEW.QVR behind.
    EXPECT_FALSE(fileExists("NEW.QVR"));
}

TEST_F(SaveAsAtQuitTest, SameNameChangesNothing) {
    // Saving under the open file's own name restores nothing and keeps the backup for later.
    type("old");
    keys({keys::Enter});
    name(NameDialogMode::SaveAsAtQuit);
    EXPECT_EQ(readWholeFile("OLD.QVR"), "now");
    EXPECT_TRUE(fileExists("OLD.$$L"));
    EXPECT_FALSE(s.modified);
}

// A name that already belongs to another data file is refused. typedName goes back to 8 spaces, so
// the quit path has no name to save under.
TEST_F(SaveAsAtQuitTest, AnotherExistingDataFileIsNotOverwritten) {
    writeFile("KEEP.QVR", "precious");
    type("keep");
    keys({keys::Enter});
    name(NameDialogMode::SaveAsAtQuit);
    EXPECT_EQ(message(), "Name Already In Use");
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_EQ(s.typedName, std::string(8, ' ')) << "nothing may be saved";
    EXPECT_EQ(s.dataFileName, "OLD.QVR");
    EXPECT_EQ(readWholeFile("KEEP.QVR"), "precious");
    EXPECT_EQ(readWholeFile("OLD.QVR"), "now");
    EXPECT_TRUE(fileExists("OLD.$$L"));
}

// The whole road through the menus: insert a record, quick save, then quit
// saving under a new name.
// With a quick save between (the backup a copy of the file as opened) and
// without one (the backup the file itself).
TEST_F(FileMenuTest, QuitWithNewNameSavesThereAndRestoresTheOldFile) {
    // Each round has its own scratch directory, console and session, shadowing the fixture's.
    // startUp then reads OLD.QVR, the default named in quorva.dfl. ProgramEnd marks a normal end.
    // ScriptEnd means the keys ran out first, and `ended` stays false. In both rounds NEW gets the
    // inserted record as well, while OLD.QVR gets back its one original card.
    for (const bool quickSave : {true, false}) {
        SCOPED_TRACE(quickSave ? "after a quick save" : "without a save");
        testkit::ScratchDirectory scratch;
        HeadlessConsole console;
        SessionState t(console);
        writeFile("quorva.dfl", "OLD");
        testkit::writeDataFile("OLD.QVR", {card({"first"})});
        console.pushKeys({'i', keys::Enter});
        if (quickSave) console.pushKey(keys::F7);
        console.pushKeys({'q', keys::Enter, keys::Down, keys::Down, keys::Enter});
        console.pushText("new");
        console.pushKey(keys::Enter);
        bool ended = false;
        try {
            startUp(t, "");
            mainLoop(t);
        } catch (const ProgramEnd&) {
            ended = true;
        } catch (const ScriptEnd&) {
        }
        ASSERT_TRUE(ended);
        EXPECT_EQ(testkit::readDataFile("NEW.QVR").size(), 2u);
        ASSERT_EQ(testkit::readDataFile("OLD.QVR").size(), 1u);
        EXPECT_EQ(testkit::readDataFile("OLD.QVR")[0], card({"first"}));
        EXPECT_FALSE(fileExists("OLD.$$L"));
        EXPECT_FALSE(fileExists("NEW.$$L"));
    }
}

TEST_F(FileMenuTest, NewNameBeforeOpeningAnotherFileLeavesTheOldFileAsSaved) {
    // The same choice on the way to another file: the old file is not put back.
    writeFile("quorva.dfl", "OLD");
    testkit::writeDataFile("OLD.QVR", {card({"first"})});
    // The keys insert a card, quick-save, choose Open An Existing File, then pick the select
    // menu's third item and type "new".
    keys({'i', keys::Enter, keys::F7, 'f', keys::Enter, keys::Enter, keys::Down, keys::Down, keys::Enter});
    type("new");
    keys({keys::Enter});
    // runProgram is false here: the program goes on to the file picker instead of ending.
    ASSERT_FALSE(runProgram());
    EXPECT_NE(text(5, 4, 16).find(" LOAD "), std::string::npos) << "the file picker follows";
    EXPECT_EQ(testkit::readDataFile("NEW.QVR").size(), 2u);
    // On this path the quick-saved OLD.QVR, with two records, is not replaced by its backup.
    EXPECT_EQ(testkit::readDataFile("OLD.QVR").size(), 2u);
}

class ChangeDirectoryTest : public FileMenuTest {
protected:
    // Each test gets a "sub" directory to move into, and `start` keeps the directory to come back
    // to.
    ChangeDirectoryTest() {
        mkdir("sub", 0755);
        start = currentWorkingDirectory();
    }
    // Blanks the offered directory and types `text`.
    void enter(const std::string& text) {
        keys({keys::CtrlHome});
        type(text);
        keys({keys::Enter});
    }
    std::string start;
};

TEST_F(ChangeDirectoryTest, UnchangedTextDoesNothing) {
    // Enter on the offered text returns before the Select menu, so the 'x' is still left in the
    // script.
    keys({keys::Enter, 'x'});
    run([](SessionState& t) { changeDirectory(t, t, t); });
    EXPECT_EQ(s.currentDirectory, start);
    EXPECT_EQ(console.script.size(), 1u) << "the Select menu must not be shown";
    EXPECT_FALSE(windowOpen(s, 4));
}

TEST_F(ChangeDirectoryTest, PromptOffersTheCurrentDirectory) {
    run([](SessionState& t) { changeDirectory(t, t, t); });
    EXPECT_EQ(text(18, 11, 22), "Drive\\Directory Name: ");
    // The prompt shows at most 42 columns of the directory from column 33, so the expected width
    // is the shorter of its length and 42.
    EXPECT_EQ(text(18, 33, static_cast<int>(start.size()) < 42 ? static_cast<int>(start.size()) : 42),
              start.substr(0, 42));
}

TEST_F(ChangeDirectoryTest, GoesThereAfterTheSelectMenu) {
    enter("sub");
    // After the change the working directory and the session's directory must both be sub, with no
    // alert.
    keys({keys::Down, keys::Enter});  // "Do Not Save / Ignore Changes"
    run([](SessionState& t) { changeDirectory(t, t, t); });
    EXPECT_EQ(currentWorkingDirectory(), start + "/sub");
    EXPECT_EQ(s.currentDirectory, start + "/sub");
    EXPECT_EQ(console.alertTones(), 0);
}

TEST_F(ChangeDirectoryTest, EscInTheSelectMenuAbandonsTheChange) {
    enter("sub");
    keys({keys::Esc});
    run([](SessionState& t) { changeDirectory(t, t, t); });
    EXPECT_EQ(currentWorkingDirectory(), start);
    EXPECT_EQ(s.currentDirectory, start);
}

TEST_F(ChangeDirectoryTest, RefusedLeavingAbandonsTheChange) {
    // The extra Enter answers the refusal. Afterwards both the real and the remembered directory
    // must still be the start.
    s.modified = true;  // a note was created: leaving without saving is refused
    enter("sub");
    keys({keys::Down, keys::Enter, keys::Enter});
    run([](SessionState& t) { changeDirectory(t, t, t); });
    EXPECT_EQ(currentWorkingDirectory(), start);
    EXPECT_EQ(s.currentDirectory, start);
}

TEST_F(ChangeDirectoryTest, BadNamesAreReportedAndKeepTheTypedText) {
    // Each name fails in its own way: missing, written in drive-letter form, or missing one level
    // down. Each still gives one alert and no change of directory. currentDirectory keeps the
    // typed text instead of the old value.
    for (const char* name : {"nosuchdir", "C:\\DATA", "C:", "sub/none"}) {
        SCOPED_TRACE(name);
        console.tones.clear();
        s.currentDirectory = start;
        enter(name);
        keys({keys::Down, keys::Enter});
        run([](SessionState& t) { changeDirectory(t, t, t); });
        EXPECT_EQ(message(), "Bad Driv.\\Dir. Name");
        EXPECT_EQ(console.alertTones(), 1);
        EXPECT_EQ(currentWorkingDirectory(), start);
        EXPECT_EQ(s.currentDirectory, name);
    }
}

TEST_F(ChangeDirectoryTest, EscInThePromptKeepsTheOldValue) {
    s.currentDirectory = "remembered";
    // Esc in the prompt drops both the blanking and the typed 's'.
    keys({keys::CtrlHome, 's', keys::Esc});
    run([](SessionState& t) { changeDirectory(t, t, t); });
    EXPECT_EQ(s.currentDirectory, "remembered");
    EXPECT_EQ(currentWorkingDirectory(), start);
}

TEST_F(FileMenuTest, FileMenuItemsAndSaveAndContinue) {
    s.dataFileName = "ADDRESS.QVR";
    keys({'s', keys::Enter});
    // fileMenu only records the choice, 7 for 's'. runFileMenuChoice carries it out, writing the
    // file and a backup equal to it.
    run([](SessionState& t) { fileMenu(t, t); });
    EXPECT_EQ(s.fileMenuChoice, 7);
    runFileMenuChoice(s, s, s, s, s);
    EXPECT_EQ(testkit::readDataFile("ADDRESS.QVR").size(), 1u);
    EXPECT_EQ(readFile("ADDRESS.$$L"), readFile("ADDRESS.QVR"));

    keys({keys::Esc});
    run([](SessionState& t) { fileMenu(t, t); });
    EXPECT_EQ(s.fileMenuChoice, 0);
}

TEST_F(FileMenuTest, DownloadFontSendsOnlyAPickedFont) {
    writeFile("BODY.FNT", "FONTBYTES");
    // Choice 6 opens the font picker. Esc there sends nothing to the printer, and Enter picks the
    // only font, BODY.FNT, and sends its bytes.
    s.fileMenuChoice = 6;
    keys({keys::Esc});
    run([](SessionState& s) { runFileMenuChoice(s, s, s, s, s); });
    EXPECT_EQ(printerBytes().find("FONTBYTES"), std::string::npos);

    keys({keys::Enter});
    run([](SessionState& s) { runFileMenuChoice(s, s, s, s, s); });
    EXPECT_NE(printerBytes().find("FONTBYTES"), std::string::npos);
    EXPECT_EQ(s.fontFileName, "BODY.FNT");
}

TEST_F(FileMenuTest, NewFileCreationThroughTheMenus) {
    testkit::writeDataFile("ADDRESS.QVR", {card({"home"})});
    testkit::writeDataFile("OTHER.QVR", {card({"a"}), card({"b"})});
    // Main menu File Menu, New File Creation, Do Not Save, name "other".
    keys({'f', keys::Enter, 'n', keys::Enter, keys::Down, keys::Enter});
    type("other");
    keys({keys::Enter});
    runProgram();
    EXPECT_EQ(s.dataFileName, "OTHER.QVR");
    EXPECT_EQ(s.recordCount, 2) << "an existing name simply opens that file";
}

TEST_F(FileMenuTest, OpenAndChangeDirectoryThroughTheMenus) {
    testkit::writeDataFile("ADDRESS.QVR", {card({"home"})});
    testkit::writeDataFile("OTHER.QVR", {card({"a"}), card({"b"})});
    mkdir("sub", 0755);
    testkit::writeDataFile("sub/OTHER.QVR", {card({"x"}), card({"y"}), card({"z"})});
    // File Menu, Open An Existing File, Do Not Save, second entry.
    keys({'f', keys::Enter, keys::Enter, keys::Down, keys::Enter, keys::Down, keys::Enter});
    runProgram();
    EXPECT_EQ(s.dataFileName, "OTHER.QVR");
    EXPECT_EQ(s.recordCount, 2);

    // File Menu, Change Drive \ Directory to "sub", Do Not Save: the file of that name there is read.
    keys({'f', keys::Enter, 'c', keys::Enter, keys::CtrlHome});
    type("sub");
    keys({keys::Enter, keys::Down, keys::Enter});
    // resume runs the program on with the newly queued keys. In sub, the file of the same name has
    // three records.
    resume();
    EXPECT_EQ(currentWorkingDirectory(), dir.path() + "/sub");
    EXPECT_EQ(s.recordCount, 3);
    EXPECT_EQ(s.records[3], card({"z"}));
}

TEST_F(FileMenuTest, SameDirectoryTypedAnotherWayStillLeavesTheFile) {
    testkit::writeDataFile("ADDRESS.QVR", {card({"saved"})});
    // Edit record 1, then Change Drive \ Directory to this directory written with a
    // trailing "/" and "Do Not Save / Ignore Changes": the edit is dropped by reading
    // the file again, which also makes its backups again.
    keys({keys::Esc});
    type("edited");
    keys({keys::Esc, 'f', keys::Enter, 'c', keys::Enter, keys::CtrlHome});
    // The directory is the same one with a trailing "/". It still counts as leaving, so the file
    // is read again and the edit is lost. The data backup is rebuilt, equal to the file.
    type(dir.path() + "/");
    keys({keys::Enter, keys::Down, keys::Enter});
    runProgram();
    EXPECT_EQ(currentWorkingDirectory(), dir.path());
    EXPECT_EQ(s.records[1], card({"saved"}));
    EXPECT_EQ(readFile("ADDRESS.$$L"), readFile("ADDRESS.QVR"));
}

}  // namespace
}  // namespace quorva
