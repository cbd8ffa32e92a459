// The program under terminal types other than the usual xterm-256color: a
// terminal that cannot place the cursor, monochrome and eight-colour ones,
// terminals without an alternate screen; Ctrl+L and the enlarge request.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tmux_session.h"

namespace quorva::e2e {
namespace {

// Rows 1-based: the main menu's frame is on row 2, its first (highlighted)
// item on row 3 and its second on row 4; the status panel's bright labels on
// rows 9, 11 and 13.
constexpr int kHighlightRow = 3, kItemRow = 4, kMenuColumn = 5;

class TerminalTypeTest : public TmuxTest {
protected:

    // The program, then its exit status and whether the terminal settings came back.
    void start(const std::string& term, const std::string& arguments = "") {
        const std::string command = "before=$(stty -g); LSAN_OPTIONS=print_suppressions=0:suppressions=" QUORVA_LSAN_SUPPRESSIONS " " +
                                    shellQuote(QUORVA_PROGRAM) + " " + arguments +
                                    "; rc=$?; if [ \"$(stty -g)\" = \"$before\" ]; then t=SAME; else t=CHANGED; fi; "
                                    "printf 'EXIT=%s STTY=%s\\n' $rc $t; exec sleep 3600";
        session = std::make_unique<TmuxSession>(command, term, directory);
    }
    void startAndWaitForMenu(const std::string& term, const std::string& arguments = "") {
        start(term, arguments);
        ASSERT_TRUE(session->waitForText("ADDRESS.QVR")) << session->lastScreen();
        ASSERT_TRUE(session->waitForText("Main Menu")) << session->lastScreen();
    }
    const CapturedCell& cell(const CapturedScreen& screen, int row, int column) {
        return screen.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(column - 1));
    }
    // F10, then the screen as the shell gets it back: clean, the wrapper's line on top.
    void quitAndExpectCleanScreen() {
        session->sendKeys({"F10"});
        ASSERT_TRUE(session->waitForText("EXIT=")) << session->lastScreen();
        const std::vector<std::string> rows = session->rows();
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0], "EXIT=0 STTY=SAME") << session->lastScreen();
        for (std::size_t r = 1; r < rows.size(); ++r) EXPECT_EQ(rows[r], "") << "row " << r + 1;
    }

};

TEST_F(TerminalTypeTest, TerminalsThatCannotPlaceTheCursorAreRefused) {
    struct Case {
        const char* term;
        const char* message;
    };
    for (const Case& c : {Case{"dumb", "quorva: TERM=dumb cannot place the cursor; a full-screen terminal is needed"},
                          Case{"no-such-terminal", "quorva: unknown terminal type \"no-such-terminal\""}}) {
        start(c.term);
        ASSERT_TRUE(session->waitForText("EXIT=")) << c.term << "\n" << session->lastScreen();
        const std::vector<std::string> rows = session->rows();
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows[0], c.message);
        EXPECT_EQ(rows[1], "EXIT=1 STTY=SAME");
    }
}

TEST_F(TerminalTypeTest, MonochromeShowsTheHighlightAndLeavesACleanScreen) {
    startAndWaitForMenu("vt100");
    const CapturedScreen screen = session->cells();
    EXPECT_TRUE(cell(screen, kHighlightRow, kMenuColumn).reverse);
    EXPECT_FALSE(cell(screen, kItemRow, kMenuColumn).reverse);
    EXPECT_EQ(session->display("#{alternate_on}"), "0");
    quitAndExpectCleanScreen();
}

TEST_F(TerminalTypeTest, LinuxConsoleLeavesACleanScreen) {
    startAndWaitForMenu("linux");
    EXPECT_EQ(session->display("#{alternate_on}"), "0");
    quitAndExpectCleanScreen();
}

// Eight colours (xterm, linux): no character is drawn in its background's
// colour, and a menu colour with a bright background does not blink.
TEST_F(TerminalTypeTest, EightColoursKeepEveryCharacterVisible) {
    for (const char* term : {"xterm", "linux"}) {
        SCOPED_TRACE(term);
        startAndWaitForMenu(term, "159");  // bright white on light blue
        const CapturedScreen screen = session->cells();
        ASSERT_GE(screen.size(), 25u);
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= static_cast<int>(screen[static_cast<std::size_t>(row - 1)].size());
                 ++column) {
                const CapturedCell& c = cell(screen, row, column);
                EXPECT_FALSE(c.blink) << row << "," << column;
                // Spaces and block glyphs (the logo, the background's edge) paint areas.
                if (c.text == " " || c.text == "\u2588" || c.text == "\u2590" || c.text == "\u258c" ||
                    c.text == "\u2584" || c.text == "\u2580" || c.text == "\u2592" || c.text == "\u2591" ||
                    c.text == "\u2593")
                    continue;
                const int foreground = c.foreground < 0 ? 7 : c.foreground % 8;
                const int background = c.background < 0 ? 0 : c.background % 8;
                EXPECT_NE(foreground, background) << row << "," << column << " " << c.text << "\n" << session->lastScreen();
            }
        session->sendKeys({"F10"});
        ASSERT_TRUE(session->waitForText("EXIT=")) << session->lastScreen();
    }
}

TEST_F(TerminalTypeTest, CtrlLRepaintsWithoutChangingAnything) {
    startAndWaitForMenu("xterm-256color");
    const std::vector<std::string> menuScreen = session->rows();
    const std::string tty = session->display("#{pane_tty}");
    // Something else writes over the program's screen.
    const auto scribble = [&] {
        runCommand("printf '\\033[2J\\033[5;5HSCRIBBLE' > " + shellQuote(tty));
        ASSERT_TRUE(session->waitForText("SCRIBBLE")) << session->lastScreen();
    };

    scribble();
    session->sendKeys({"C-l"});
    EXPECT_TRUE(session->waitFor([&](const std::vector<std::string>& rows) { return rows == menuScreen; }))
        << session->lastScreen();

    // In edit mode too: nothing is typed, the cursor stays where it was.
    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitFor([](const std::vector<std::string>& rows) {
        return rows.size() > 2 && rows[2].find("File Menu") == std::string::npos;
    })) << session->lastScreen();
    session->typeLiteral("Ada");
    ASSERT_TRUE(session->waitForText("Ada")) << session->lastScreen();
    const std::vector<std::string> editScreen = session->rows();
    const std::string cursor = session->display("#{cursor_x},#{cursor_y}");
    scribble();
    session->sendKeys({"C-l"});
    EXPECT_TRUE(session->waitFor([&](const std::vector<std::string>& rows) { return rows == editScreen; }))
        << session->lastScreen();
    EXPECT_EQ(session->display("#{cursor_x},#{cursor_y}"), cursor);
    session->typeLiteral("!");
    EXPECT_TRUE(session->waitForText("Ada!")) << session->lastScreen();
}

TEST_F(TerminalTypeTest, EnlargeRequestIsPlainAt80x24AndFitsATinyTerminal) {
    startAndWaitForMenu("xterm-256color");
    session->command("resize-window -t e2e -x 80 -y 24");
    ASSERT_TRUE(session->waitForText("Quorva needs a terminal of at least 80 x 25.")) << session->lastScreen();
    EXPECT_TRUE(session->waitForText("This one is 80 x 24.")) << session->lastScreen();
    session->command("resize-window -t e2e -x 12 -y 2");
    EXPECT_TRUE(session->waitForText("Needs 80x25")) << session->lastScreen();
    session->command("resize-window -t e2e -x 80 -y 25");
    EXPECT_TRUE(session->waitForText("Main Menu")) << session->lastScreen();
}

}  // namespace
}  // namespace quorva::e2e
