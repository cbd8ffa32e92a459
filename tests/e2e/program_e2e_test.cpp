// The built program in a real terminal: start-up screen, edit mode and F10.

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <filesystem>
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
