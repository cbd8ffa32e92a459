// The built program in a real terminal: start-up screen, edit mode and F10.

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "tmux_session.h"

namespace quorva::e2e {
namespace {

class ProgramTest : public TmuxTest {
protected:

};

TEST_F(ProgramTest, StartsEditsAndEndsWithF10) {
    const std::string command =
        "before=$(stty -g); QUORVA_PRINTER=printer.out LSAN_OPTIONS=suppressions=" QUORVA_LSAN_SUPPRESSIONS " " +
        shellQuote(QUORVA_PROGRAM) +
        "; rc=$?; if [ \"$(stty -g)\" = \"$before\" ]; then t=SAME; else t=CHANGED; fi; "
        "printf '\\nEXIT=%s STTY=%s\\n' $rc $t; exec sleep 3600";
    session = std::make_unique<TmuxSession>(command, "xterm-256color", directory);

    // The record screen with the main menu open over it.
    ASSERT_TRUE(session->waitForText("Main Menu")) << session->lastScreen();
    EXPECT_TRUE(session->waitForText("ADDRESS.QVR")) << session->lastScreen();
    EXPECT_EQ(session->display("#{alternate_on}"), "1");

    // Esc: edit mode on record 1; typed text shows on the card.
    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitForTextGone("Main Menu")) << session->lastScreen();
    session->typeLiteral("Ada Lovelace");
    EXPECT_TRUE(session->waitForText("Ada Lovelace")) << session->lastScreen();

    // Esc back to the menu, F10 ends the program without saving.
    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitForText("Main Menu")) << session->lastScreen();
    session->sendKeys({"F10"});
    ASSERT_TRUE(session->waitForText("EXIT=")) << session->lastScreen();
    EXPECT_TRUE(session->waitForText("EXIT=0 STTY=SAME", std::chrono::seconds(1))) << session->lastScreen();
    EXPECT_EQ(session->display("#{alternate_on}#{mouse_any_flag}#{cursor_flag}"), "001");
}

TEST_F(ProgramTest, HangupWithUnsavedEditsKeepsThemInARecoveryFileToldOfAtTheNextStart) {
    // The inner shell writes the program's process id and becomes the program.
    const std::string command =
        "before=$(stty -g); QUORVA_PRINTER=printer.out LSAN_OPTIONS=suppressions=" QUORVA_LSAN_SUPPRESSIONS
        " sh -c 'echo $$ > program.pid; exec \"$0\"' " +
        shellQuote(QUORVA_PROGRAM) +
        "; rc=$?; if [ \"$(stty -g)\" = \"$before\" ]; then t=SAME; else t=CHANGED; fi; "
        "printf '\\nEXIT=%s STTY=%s\\n' $rc $t; exec sleep 3600";
    session = std::make_unique<TmuxSession>(command, "xterm-256color", directory);
    ASSERT_TRUE(session->waitForText("Main Menu")) << session->lastScreen();
    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitForTextGone("Main Menu")) << session->lastScreen();
    session->typeLiteral("Grace Hopper");
    ASSERT_TRUE(session->waitForText("Grace Hopper")) << session->lastScreen();

    const int pid = std::atoi(runCommand("cat " + shellQuote(directory + "/program.pid")).c_str());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGHUP), 0);
    ASSERT_TRUE(session->waitForText("EXIT=")) << session->lastScreen();
    EXPECT_TRUE(session->waitForText("EXIT=129 STTY=SAME", std::chrono::seconds(1))) << session->lastScreen();
    EXPECT_EQ(session->display("#{alternate_on}#{mouse_any_flag}#{cursor_flag}"), "001");
    const std::string recovered = runCommand("cat " + shellQuote(directory + "/RECOVER1.QVR"));
    EXPECT_EQ(recovered.size(), 256u);
    EXPECT_EQ(recovered.substr(0, 12), "Grace Hopper");
    EXPECT_EQ(runCommand("wc -c < " + shellQuote(directory + "/ADDRESS.QVR")), "0\n") << "the data file is left alone";

    // The next start in the directory tells of it on the message line.
    session.reset();
    session = std::make_unique<TmuxSession>(
        "LSAN_OPTIONS=suppressions=" QUORVA_LSAN_SUPPRESSIONS " " + shellQuote(QUORVA_PROGRAM) + "; exec sleep 3600",
        "xterm-256color", directory);
    EXPECT_TRUE(session->waitForText("RECOVER1.QVR exists")) << session->lastScreen();
}

// The program in a shell that reports its exit status and whether the
// terminal settings came back; `environment`: more NAME=value words for it.
std::string reportingCommand(const std::string& program, const std::string& environment = "") {
    return "before=$(stty -g); " + environment + " LSAN_OPTIONS=suppressions=" QUORVA_LSAN_SUPPRESSIONS " " + program +
           "; rc=$?; if [ \"$(stty -g)\" = \"$before\" ]; then t=SAME; else t=CHANGED; fi; "
           "printf '\\nEXIT=%s STTY=%s\\n' $rc $t; exec sleep 3600";
}

// The program started in `cards`, a folder of the test's directory, by a
// shell that reports how it ended; `runAs` are words that run `program`
// (setpriv for a user of its own). Its messages go to err.txt and its process
// id to program.pid beside the folder.
std::string programInCards(const std::string& cards, const std::string& environment, const std::string& runAs = "",
                           const std::string& program = QUORVA_PROGRAM) {
    return "cd " + shellQuote(cards) + " && " +
           reportingCommand("sh -c 'echo $$ > ../program.pid; exec \"$@\"' sh " + runAs + " " + shellQuote(program) +
                                " 2>../err.txt",
                            environment);
}

// Types a card and leaves edit mode open on it.
void typeACard(TmuxSession& session, const std::string& name) {
    ASSERT_TRUE(session.waitForText("Main Menu")) << session.lastScreen();
    session.sendKeys({"Escape"});
    ASSERT_TRUE(session.waitForTextGone("Main Menu")) << session.lastScreen();
    session.typeLiteral(name);
    ASSERT_TRUE(session.waitForText(name)) << session.lastScreen();
}

// Sends SIGHUP to the program, and goes on sending it for `repeated`: a
// repeat reaches the program at every step of its end.
void hangUp(const std::string& directory, std::chrono::milliseconds repeated = {}) {
    const int pid = std::atoi(runCommand("cat " + shellQuote(directory + "/program.pid")).c_str());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGHUP), 0);
    const auto end = std::chrono::steady_clock::now() + repeated;
    while (std::chrono::steady_clock::now() < end && kill(pid, SIGHUP) == 0) {
    }
}

// A closed terminal often sends its hang-up more than once (the terminal,
// then the shell): one whole recovery pair all the same, with the note being
// typed, and the terminal given back.
TEST_F(ProgramTest, RepeatedHangUpsWriteOneWholeRecoveryPairWithTheNoteBeingTyped) {
    std::filesystem::create_directory(directory + "/cards");
    session = std::make_unique<TmuxSession>(programInCards(directory + "/cards", ""), "xterm-256color", directory);
    typeACard(*session, "Grace Hopper");
    session->sendKeys({"F5"});
    ASSERT_TRUE(session->waitForText("Note_#")) << session->lastScreen();
    session->typeLiteral("typed as the line went dead");
    ASSERT_TRUE(session->waitForText("typed as the line went dead")) << session->lastScreen();
    hangUp(directory, std::chrono::milliseconds(500));
    ASSERT_TRUE(session->waitForText("EXIT=129 STTY=SAME")) << session->lastScreen();
    const std::string cards = runCommand("cat " + shellQuote(directory + "/cards/RECOVER1.QVR"));
    ASSERT_EQ(cards.size(), 256u);
    EXPECT_EQ(cards.substr(0, 12), "Grace Hopper");
    EXPECT_EQ(static_cast<unsigned char>(cards[255]), 10) << "linked to the first note";
    const std::string notes = runCommand("cat " + shellQuote(directory + "/cards/RECOVER1.qvn"));
    ASSERT_EQ(notes.size(), 1617u);
    EXPECT_EQ(notes.substr(0, 27), "typed as the line went dead");
    EXPECT_EQ(runCommand("cat " + shellQuote(directory + "/err.txt")), "");
}

// No recovery file can be written beside the cards: they go to the state
// folder, which the exit status and a message tell; nothing is written
// through a link put at the state folder's name.
TEST_F(ProgramTest, CardsThatCannotBeKeptBesideTheCardFileGoToTheStateFolderAndTheExitStatusSaysSo) {
    const bool root = ::geteuid() == 0;
    ::chmod(directory.c_str(), 0755);
    // Root may write anywhere: a user of its own runs the program then, from
    // here, where that user may run it and read the leak suppressions.
    std::string plainUser;
    if (root) {
        std::filesystem::copy_file(QUORVA_PROGRAM, directory + "/quorva");
        std::filesystem::copy_file(QUORVA_LSAN_SUPPRESSIONS, directory + "/lsan.supp");
        plainUser = "env LSAN_OPTIONS=suppressions=" + shellQuote(directory + "/lsan.supp") +
                    " setpriv --reuid=4243 --regid=4243 --clear-groups";
    }
    struct Case {
        const char* what;
        std::function<void(const std::string& cards, const std::string& state)> setUp;
        std::string runAs;
        std::string reason;
        bool kept;
    } cases[] = {
        {"every recovery name taken",
         [](const std::string& cards, const std::string&) {
             for (int n = 1; n <= 99; ++n)
                 std::ofstream(cards + (n < 10 ? "/RECOVER" : "/RECOVR") + std::to_string(n) + ".QVR");
         },
         "", "every name from RECOVER1.QVR to RECOVR99.QVR is taken", true},
        {"a read-only directory",
         [root](const std::string& cards, const std::string& state) {
             ::chmod(cards.c_str(), 0555);
             if (root) ::chown(state.c_str(), 4243, 4243);
         },
         plainUser, "Permission denied", true},
        {"a link at the state folder's name",
         [this](const std::string& cards, const std::string& state) {
             for (int n = 1; n <= 99; ++n)
                 std::ofstream(cards + (n < 10 ? "/RECOVER" : "/RECOVR") + std::to_string(n) + ".QVR");
             std::filesystem::create_directory(directory + "/elsewhere");
             std::filesystem::create_directory_symlink(directory + "/elsewhere", state + "/quorva");
         },
         "", "every name from RECOVER1.QVR to RECOVR99.QVR is taken", false},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string cards = directory + "/cards" + std::to_string(++number);
        const std::string state = directory + "/state" + std::to_string(number);
        std::filesystem::create_directory(cards);
        std::filesystem::create_directory(state);
        c.setUp(cards, state);
        const std::string program = c.runAs.empty() ? QUORVA_PROGRAM : directory + "/quorva";
        session = std::make_unique<TmuxSession>(
            programInCards(cards, "XDG_STATE_HOME=" + shellQuote(state), c.runAs, program), "xterm-256color", directory);
        typeACard(*session, "Grace Hopper");
        hangUp(directory);
        ASSERT_TRUE(session->waitForText("EXIT=1 STTY=SAME")) << session->lastScreen();
        const std::string told = runCommand("cat " + shellQuote(directory + "/err.txt"));
        const std::string beside =
            "quorva: the unsaved cards could not be kept in a recovery file beside ADDRESS.QVR (" + c.reason + "); ";
        if (c.kept) {
            EXPECT_EQ(told, beside + "they are kept in " + state + "/quorva/RECOVER1.QVR\n");
            struct stat info{};
            ASSERT_EQ(::stat((state + "/quorva/RECOVER1.QVR").c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0600u);
            EXPECT_EQ(runCommand("head -c 12 " + shellQuote(state + "/quorva/RECOVER1.QVR")), "Grace Hopper");
        } else {
            EXPECT_EQ(told.substr(0, beside.size()), beside);
            EXPECT_NE(told.find("): they are lost"), std::string::npos) << told;
            EXPECT_TRUE(std::filesystem::is_empty(directory + "/elsewhere"));
        }
        session.reset();
        ::chmod(cards.c_str(), 0755);
    }
}

// An 80 x 24 terminal, the size most open at, can be left from the request
// to enlarge it: q, Esc, F10 and Ctrl+C end the program as a hangup does,
// unsaved cards kept in a recovery file.
TEST_F(ProgramTest, TooSmallTerminalIsLeftWithTheKeysTheRequestNames) {
    const std::string recovery = directory + "/RECOVER1.QVR";
    for (const char* key : {"q", "Escape", "F10", "C-c"}) {
        SCOPED_TRACE(key);
        session = std::make_unique<TmuxSession>(reportingCommand(shellQuote(QUORVA_PROGRAM)), "xterm-256color",
                                                directory);
        ASSERT_TRUE(session->waitForText("Main Menu")) << session->lastScreen();
        session->command("resize-window -t e2e -x 80 -y 24");
        ASSERT_TRUE(session->waitForText("Or press q to quit (unsaved cards are kept in a recovery file).",
                                         std::chrono::seconds(10)))
            << session->lastScreen();
        session->sendKeys({key});
        ASSERT_TRUE(session->waitForText("EXIT=")) << session->lastScreen();
        EXPECT_TRUE(session->waitForText("EXIT=129 STTY=SAME", std::chrono::seconds(1))) << session->lastScreen();
        EXPECT_EQ(session->display("#{alternate_on}#{mouse_any_flag}#{cursor_flag}"), "001");
        EXPECT_FALSE(std::filesystem::exists(recovery)) << "the cards are as the file has them";
        session.reset();
    }

    // With a card typed and not saved, in the middle of its line.
    session = std::make_unique<TmuxSession>(reportingCommand(shellQuote(QUORVA_PROGRAM)), "xterm-256color",
                                            directory);
    ASSERT_TRUE(session->waitForText("Main Menu")) << session->lastScreen();
    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitForTextGone("Main Menu")) << session->lastScreen();
    session->typeLiteral("Katherine Johnson");
    ASSERT_TRUE(session->waitForText("Katherine Johnson")) << session->lastScreen();
    session->command("resize-window -t e2e -x 80 -y 24");
    ASSERT_TRUE(session->waitForText("Or press q to quit")) << session->lastScreen();
    session->sendKeys({"q"});
    ASSERT_TRUE(session->waitForText("EXIT=129 STTY=SAME")) << session->lastScreen();
    const std::string recovered = runCommand("cat " + shellQuote(recovery));
    ASSERT_EQ(recovered.size(), 256u);
    EXPECT_EQ(recovered.substr(0, 17), "Katherine Johnson");
}

// Where the terminal can resize its window (xterm's window operation), one
// too small at start is asked for 80 x 25 first. tmux does not resize for it,
// so the request to enlarge follows.
TEST_F(ProgramTest, TooSmallXtermIsAskedForEightyByTwentyFive) {
    const std::string output = directory + "/terminal.out";
    session = std::make_unique<TmuxSession>(
        "echo READY; read answer; " + reportingCommand(shellQuote(QUORVA_PROGRAM)), "xterm-256color", directory);
    ASSERT_TRUE(session->waitForText("READY")) << session->lastScreen();
    session->command("resize-window -t e2e -x 80 -y 24");
    session->command("pipe-pane -O -t e2e " + shellQuote("cat > " + shellQuote(output)));
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText("This one is 80 x 24.")) << session->lastScreen();
    EXPECT_NE(runCommand("cat " + shellQuote(output)).find("\x1b[8;25;80t"), std::string::npos);
    session->sendKeys({"q"});
    EXPECT_TRUE(session->waitForText("EXIT=129 STTY=SAME")) << session->lastScreen();
}

// No printer named and no lpr to run: each job is a PDF file in the home
// directory, and the message line says which.
TEST_F(ProgramTest, WithoutAPrinterJobsBecomePdfFilesInTheHomeDirectory) {
    session = std::make_unique<TmuxSession>(
        "unset QUORVA_PRINTER; " +
            reportingCommand(shellQuote(QUORVA_PROGRAM), "PATH=/nonexistent HOME=" + shellQuote(directory)),
        "xterm-256color", directory);
    ASSERT_TRUE(session->waitForText("Main Menu")) << session->lastScreen();
    session->sendKeys({"Down", "Enter"});  // Print Menu
    ASSERT_TRUE(session->waitForText("DOT MATRIX PRINTERS")) << session->lastScreen();
    for (int i = 1; i < 12; ++i) session->sendKeys({"Down"});
    session->sendKeys({"Enter"});  // dot-matrix Envelope
    ASSERT_TRUE(session->waitForText("Print Only 1st 3")) << session->lastScreen();
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText("Load Envelope")) << session->lastScreen();
    session->sendKeys({"Enter"});
    EXPECT_TRUE(session->waitForText(" Printed to ~/quorva-1.pdf ")) << session->lastScreen();
    EXPECT_EQ(runCommand("head -c 5 " + shellQuote(directory + "/quorva-1.pdf")), "%PDF-");
    EXPECT_TRUE(session->waitForTextGone("Printed to")) << session->lastScreen();
}

TEST_F(ProgramTest, RecordScreenComesBackWholeAfterTheShellAndASmallTerminal) {
    const std::string command = "SHELL=/bin/sh LSAN_OPTIONS=suppressions=" QUORVA_LSAN_SUPPRESSIONS " " +
                                shellQuote(QUORVA_PROGRAM) + "; exec sleep 3600";
    session = std::make_unique<TmuxSession>(command, "tmux-256color", directory);
    ASSERT_TRUE(session->waitForText("ADDRESS.QVR")) << session->lastScreen();
    const std::vector<std::string> start = session->rows();
    ASSERT_EQ(start.size(), 25u);
    const auto sameAsStart = [&](const std::vector<std::string>& rows) { return rows == start; };

    // F6: the command interpreter on the normal screen, then the whole record screen again.
    session->sendKeys({"F6"});
    ASSERT_TRUE(session->waitForText("DOS SHELL MODE")) << session->lastScreen();
    session->typeLiteral("exit");
    session->sendKeys({"Enter"});
    EXPECT_TRUE(session->waitFor(sameAsStart)) << session->lastScreen();

    // Too small, then large enough again: every row as before, nothing scrolled.
    session->command("resize-window -t e2e -x 60 -y 20");
    ASSERT_TRUE(session->waitForText("at least 80 x 25")) << session->lastScreen();
    session->command("resize-window -t e2e -x 80 -y 25");
    EXPECT_TRUE(session->waitFor(sameAsStart)) << session->lastScreen();
    EXPECT_EQ(session->display("#{alternate_on}#{history_size}"), "10");
}

}  // namespace
}  // namespace quorva::e2e
