/*
 * Tests how a session saves its work when a hangup or terminate signal ends it. Each fixture
 * starts from a two-card data file and a notes file in the test directory. hasUnsavedChanges
 * decides whether anything is written. The tests check that the recovery pair holds the session's
 * cards and notes while the data files stay as saved, and that a number already taken, in either
 * case of the name and for either file of the pair, is skipped. A later start reports a recovery
 * file once. Records are numbered from 1.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "shell/main_loop.h"
#include "files/reopen_file.h"
#include "shell/startup.h"
#include "store/note_block.h"
#include "store/recovery_file.h"
#include "testkit.h"

namespace quorva {
namespace {

using namespace testkit;

// Card 1 has two lines and a memo and card 2 has one line, so the cases below can change a line, a
// memo or a link and each change tells against a known original.
const std::vector<Record> kCards = {card({"Alpha", "1 Main St"}, {"memo a"}), card({"Beta"})};

class RecoveryTest : public SessionTest {
protected:
    RecoveryTest() {
        writeDataFile("ADDRESS.QVR", kCards);
        // The notes file holds 1617 'n' bytes, so the recovery note file can be compared byte for
        // byte.
        writeFile("ADDRESS.qvn", std::string(1617, 'n'));
    }

    // Runs the program until the script is used up and `signal` asks it to end;
    // returns the exit status.
    int runUntilSignal(int signal) {
        console.endSignal = signal;
        try {
            // The call has no return after the try, so it relies on a ProgramEnd being thrown once
            // the script is used up and the signal arrives.
            startUp(s, "");
            mainLoop(s);
        } catch (const ProgramEnd& end) {
            return end.status;
        }
    }

    // A fresh program started in the same directory; its message line.
    std::string messageLineOfNextStart() {
        // Without this release, the second session would find the card file still locked by the
        // first.
        s.cardFileLock.release();  // as the ended program's exit would
        HeadlessConsole next;
        SessionState later(next);
        try {
            startUp(later, "");
            mainLoop(later);
        } catch (const ScriptEnd&) {
        }
        // Row 23, from column 3, 19 characters wide: the message line; blanks there mean no
        // message.
        return next.textAt(23, 3, 19);
    }
};

TEST_F(RecoveryTest, UnsavedChangesAreWhateverDiffersFromTheDataFile) {
    struct Case {
        const char* what;
        std::function<void(SessionState&)> change;
        bool unsaved;
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](SessionState&) {}, false},
        {"a card's text", [](SessionState& s) { s.records[2].setLine(1, "Gamma"); }, true},
        {"a memo", [](SessionState& s) { s.records[1].setMemo(4, "x"); }, true},
        {"a note link", [](SessionState& s) { s.records[1].setNoteLink(1); }, true},
        {"a card deleted", [](SessionState& s) { s.recordCount = 1; }, true},
        {"a note created", [](SessionState& s) { s.modified = true; }, true},
        {"blank cards past the end",
         [](SessionState& s) {
             s.records[3] = makeBlankRecord();
             s.records[4] = makeBlankRecord();
             s.records[4].setLine(3, "");
             s.recordCount = 4;
         },
         false},
        {"a typed card past the end",
         [](SessionState& s) {
             s.records[3] = makeBlankRecord();
             s.records[3].setLine(1, "New");
             s.recordCount = 3;
         },
         true},
        {"the file changed on disk", [](SessionState&) { writeDataFile("ADDRESS.QVR", {kCards[0]}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeDataFile("ADDRESS.QVR", kCards);
        // The name differs from the one on disk, so reopenIfChanged always reloads the file; each
        // case starts from a freshly loaded copy of kCards.
        s.lastLoadedName = "nothing";
        s.pickedIndex = 1;
        reopenIfChanged(s, s, s, s);
        // Guards the premise: a load that went wrong would make every expectation below
        // meaningless.
        ASSERT_EQ(s.recordCount, 2);
        c.change(s);
        EXPECT_EQ(hasUnsavedChanges(s), c.unsaved);
    }
}

TEST_F(RecoveryTest, LargeFilesAreComparedToTheirLastByteAndTheRecordsPastTheTable) {
    // Files many read buffers long, one of them longer than the table.
    for (const int count : {300, s.recordLimit + 4}) {
        std::vector<Record> cards;
        for (int k = 1; k <= count; ++k) cards.push_back(card({"Card " + std::to_string(k)}));
        // The table holds at most recordLimit + 1 records. With recordLimit + 4 cards, three stay
        // on disk only, and the comparison must still account for them.
        const int held = std::min(count, s.recordLimit + 1);
        const struct {
            const char* what;
            std::function<void(SessionState&)> change;
            bool unsaved;
        } cases[] = {
            {"nothing changed", [](SessionState&) {}, false},
            {"the last card held", [held](SessionState& s) { s.records[held].setMemo(4, "x"); }, true},
            {"the last card on disk",
             [count](SessionState&) {
                 std::string bytes = readFile("ADDRESS.QVR");
                 // The byte at count * kRecordSize - 2 lies in the last card's record; for the
                 // longer file that card is outside the table, so only a comparison against the
                 // disk finds the change.
                 bytes[static_cast<std::size_t>(count) * kRecordSize - 2] = 'x';
                 writeFile("ADDRESS.QVR", bytes);
             },
             true},
            {"a card deleted", [held](SessionState& s) { s.recordCount = held - 1; }, true},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(count) + " cards: " + c.what);
            writeDataFile("ADDRESS.QVR", cards);
            s.lastLoadedName = "nothing";
            s.pickedIndex = 1;
            reopenIfChanged(s, s, s, s);
            ASSERT_EQ(s.recordCount, held);
            c.change(s);
            EXPECT_EQ(hasUnsavedChanges(s), c.unsaved);
        }
    }
}

TEST_F(RecoveryTest, HangupWhileTypingKeepsTheCardsAndTheLineInARecoveryFileToldOfOnce) {
    keys({keys::Esc});  // edit mode on card 1, line 1
    // Esc puts the cursor on the first character, so typing overwrites in place: "Alpha" becomes
    // "Zedha". The line is still being edited when the signal arrives.
    type("Zed");        // overwrites the start of "Alpha"; no Enter yet
    EXPECT_EQ(runUntilSignal(SIGHUP), 128 + SIGHUP);

    std::vector<Record> expected = kCards;
    expected[0].setLine(1, "Zedha");
    const std::vector<Record> recovered = readDataFile("RECOVER1.QVR");
    ASSERT_EQ(recovered.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(recovered[i].bytes, expected[i].bytes) << i;
    EXPECT_EQ(readFile("RECOVER1.qvn"), std::string(1617, 'n')) << "the notes go with the cards";
    EXPECT_EQ(readDataFile("ADDRESS.QVR").size(), 2u);
    EXPECT_EQ(readDataFile("ADDRESS.QVR")[0].bytes, kCards[0].bytes) << "the data file is left alone";
    const std::vector<std::string> listed = listMatching("*.QVR");
    EXPECT_NE(std::find(listed.begin(), listed.end(), "RECOVER1.QVR"), listed.end());

    EXPECT_EQ(messageLineOfNextStart(), "RECOVER1.QVR exists");
    // The first start reports the recovery file and the second shows a blank message line, so the
    // notice is given only once per recovery file.
    EXPECT_EQ(messageLineOfNextStart(), std::string(19, ' ')) << "told once";
}

TEST_F(RecoveryTest, NewRecoveryNeverReplacesAnEarlierOneOrAdoptsItsNotes) {
    // A lowercase name still takes number 1, and a notes file alone takes number 2, so the new
    // pair must be numbered 3.
    writeFile("recover1.qvr", "earlier");
    writeFile("RECOVER2.QVN", "stray notes");
    keys({keys::Esc});
    type("Q");
    EXPECT_EQ(runUntilSignal(SIGTERM), 128 + SIGTERM);
    EXPECT_EQ(readFile("recover1.qvr"), "earlier");
    EXPECT_EQ(readFile("RECOVER2.QVN"), "stray notes");
    ASSERT_EQ(readDataFile("RECOVER3.QVR").size(), 2u);
    EXPECT_EQ(readDataFile("RECOVER3.QVR")[0].line(1).substr(0, 5), "Qlpha");
    EXPECT_EQ(messageLineOfNextStart(), "RECOVER3.QVR exists");
}

TEST_F(RecoveryTest, NothingIsWrittenWithoutUnsavedChanges) {
    keys({keys::Esc, keys::Down});  // moving about changes nothing
    EXPECT_EQ(runUntilSignal(SIGTERM), 128 + SIGTERM);
    EXPECT_FALSE(fileExists("RECOVER1.QVR"));
    // Neither file of the pair may appear, not even an empty notes file.
    EXPECT_FALSE(fileExists(kRecoveryNoteFile));
    EXPECT_EQ(messageLineOfNextStart(), std::string(19, ' '));
}

// The recovery pair is written from the session's own cards and notes: a
// deleted card's note gone and the later links renumbered, a new note, a note
// edited in place before, and the note being typed when the terminal hung up.
class RecoveryNotesTest : public RecoveryTest {
protected:
    RecoveryNotesTest() {
        // The first three cards link to notes 10, 11 and 12 in order; Dee has no note.
        writeDataFile("ADDRESS.QVR", {card({"Ann"}, {}, 10), card({"Bob"}, {}, 11), card({"Cy"}, {}, 12), card({"Dee"})});
        writeFile("ADDRESS.qvn", note({"Ann's note"}) + note({"Bob's note"}) + note({"Cy's note"}));
    }
    static std::string note(std::initializer_list<std::string> lines) {
        NoteLines text{};
        int n = 1;
        // Note lines are filled from index 1, leaving index 0 of NoteLines as default.
        for (const std::string& line : lines) text[static_cast<std::size_t>(n++)] = line;
        return encodeNoteBlock(text);
    }
    // Each card of the recovery file with the note it links to.
    static std::vector<std::pair<std::string, std::string>> recoveredCards() {
        const std::string notes = readFile("RECOVER1.qvn");
        std::vector<std::pair<std::string, std::string>> cards;
        for (const Record& record : readDataFile("RECOVER1.QVR")) {
            // The block offset is the link's distance from kFirstNoteLink times the block size. A
            // link that points past the end of the notes file gives an empty note instead of a
            // short read.
            const std::size_t at = static_cast<std::size_t>(record.noteLink() - kFirstNoteLink) * kNoteBlockSize;
            // Only the first three characters are kept; line text is padded, so "Cy" reads back as
            // "Cy ".
            cards.emplace_back(std::string(record.line(1).substr(0, 3)),
                               record.hasNote() && at < notes.size() ? notes.substr(at, kNoteBlockSize) : "");
        }
        return cards;
    }
};

TEST_F(RecoveryNotesTest, EveryRecoveredCardHasItsOwnNote) {
    keys({keys::Esc, keys::F5, keys::Down});  // Ann's note, written back in place
    type("edited in place");
    keys({keys::F5, keys::PgDn, keys::Esc, keys::F9});  // Bob goes with his note; Cy's link is renumbered
    keys({keys::Esc, keys::PgDn, keys::PgDn, keys::F5});  // a new note for Dee
    type("Dee's note");
    keys({keys::F5, keys::PgUp, keys::F5, keys::Down});  // Cy's note, being typed as the terminal hangs up
    type("typed when hung up");
    EXPECT_EQ(runUntilSignal(SIGHUP), 128 + SIGHUP);

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Ann", note({"Ann's note", "edited in place"})},
        {"Cy ", note({"Cy's note", "typed when hung up"})},
        {"Dee", note({"Dee's note"})},
    };
    EXPECT_EQ(recoveredCards(), expected);
    // Exactly three blocks: Bob's note is gone rather than left as an unused block.
    EXPECT_EQ(readFile("RECOVER1.qvn").size(), 3u * kNoteBlockSize);
    // Only the note that was closed with F5 during the session reaches the saved notes file; the
    // note still open at the hangup does not.
    EXPECT_EQ(readFile("ADDRESS.qvn"), note({"Ann's note", "edited in place"}) + note({"Bob's note"}) + note({"Cy's note"}))
        << "the notes file keeps what was saved";
}

TEST_F(RecoveryNotesTest, ANoteBeingEditedInPlaceGoesIntoTheRecoveryFileAlone) {
    keys({keys::Esc, keys::PgDn, keys::F5, keys::Down});
    type("typed when hung up");
    EXPECT_EQ(runUntilSignal(SIGTERM), 128 + SIGTERM);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Ann", note({"Ann's note"})},
        {"Bob", note({"Bob's note", "typed when hung up"})},
        {"Cy ", note({"Cy's note"})},
        {"Dee", ""},
    };
    EXPECT_EQ(recoveredCards(), expected);
    EXPECT_EQ(readFile("ADDRESS.qvn"), note({"Ann's note"}) + note({"Bob's note"}) + note({"Cy's note"}));

    // Only opened, nothing typed: nothing to recover.
    std::filesystem::remove("RECOVER1.QVR");
    std::filesystem::remove("RECOVER1.qvn");
    HeadlessConsole again;
    SessionState t(again);
    again.pushKeys({keys::Esc, keys::PgDn, keys::F5, keys::Down});
    again.endSignal = SIGHUP;
    // The first session in s still holds the card file lock, so it is released before t starts.
    s.cardFileLock.release();
    try {
        startUp(t, "");
        mainLoop(t);
    } catch (const ProgramEnd&) {
    }
    // Opening a note and moving in it without typing counts as no change, so nothing is written.
    EXPECT_FALSE(fileExists("RECOVER1.QVR"));
}

TEST(RecoveryNames, AreDataFileBaseNamesOfEightCharactersAtMost) {
    EXPECT_EQ(recoveryBaseName(1), "RECOVER1");
    EXPECT_EQ(recoveryBaseName(9), "RECOVER9");
    // Past 9 the base drops to "RECOVR" to leave room for two digits and stay at eight characters.
    EXPECT_EQ(recoveryBaseName(10), "RECOVR10");
    EXPECT_EQ(recoveryBaseName(99), "RECOVR99");
}

}  // namespace
}  // namespace quorva
