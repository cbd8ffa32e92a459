// The terminal console in a real terminal: the driver runs inside tmux under
// each terminal type; keys go in with send-keys, the screen comes back with
// capture-pane.

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "driver_screen.h"
#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "platform/terminal_colours.h"
#include "tmux_session.h"

namespace quorva::e2e {
namespace {

// The driver inside a shell that, when it ends, tells its exit status and
// whether the terminal settings are back as they were, then stays open.
// `environment`: more NAME=value words for the driver.
std::string driverCommand(const std::string& environment = "") {
    // The command saves `stty -g`, runs the driver with the extra words in front, then prints EXIT
    // with the status and STTY=SAME or CHANGED depending on whether the settings match. `exec
    // sleep` keeps the pane open so the report can still be read.
    return std::string("before=$(stty -g); ") + environment +
           " SHELL=/bin/sh LSAN_OPTIONS=suppressions=" QUORVA_LSAN_SUPPRESSIONS " " +
           shellQuote(QUORVA_E2E_DRIVER) +
           "; rc=$?; if [ \"$(stty -g)\" = \"$before\" ]; then t=SAME; else t=CHANGED; fi; "
           "printf '\\nEXIT=%s STTY=%s\\n' $rc $t; exec sleep 3600";
}

// With an empty `what` this gives just the prefix, such as "EVENT 0003 ", which is used to tell
// that an event with that number has arrived.
std::string eventText(int count, const std::string& what) {
    char number[8];
    std::snprintf(number, sizeof number, "%04d", count);
    return "EVENT " + std::string(number) + " " + what;
}

const CapturedCell& sampleCell(const CapturedScreen& cells, const ColourSample& sample) {
    // Both kColourRow and the sample column are 1-based, hence the minus one. at() throws on a
    // short capture instead of reading past it.
    const std::vector<CapturedCell>& line = cells.at(kColourRow - 1);
    const CapturedCell& cell = line.at(static_cast<std::size_t>(sample.column - 1));
    EXPECT_EQ(cell.text, "#");
    return cell;
}

// The parameter is the TERM value. Each test gets a fresh tmux session running the driver and
// starts only once the title is on screen.
class DriverTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        session = std::make_unique<TmuxSession>(driverCommand(), GetParam());
        ASSERT_TRUE(session->waitForText("QUORVA TERMINAL TEST")) << session->lastScreen();
    }

    // Sends one key and waits until the driver shows the event it decoded.
    void expectEvent(const std::vector<std::string>& sendKeys, const std::string& expected) {
        // This counter mirrors the driver's own count, which starts at 1, so it is raised before
        // each key is sent.
        ++events;
        session->sendKeys(sendKeys);
        const std::string wanted = eventText(events, expected);
        // The wait matches only the event number, not the text. A wrong decoding therefore fails
        // on the comparison below, which shows the actual row, instead of timing out.
        EXPECT_TRUE(session->waitFor([&](const std::vector<std::string>& rows) {
            // rfind(prefix, 0) == 0 is a starts-with test. The size check guards the index
            // kEventRow - 1.
            return rows.size() >= kEventRow && rows[kEventRow - 1].rfind(eventText(events, ""), 0) == 0;
        })) << "no event for " << sendKeys[0] << "\n" << session->lastScreen();
        const std::vector<std::string> rows = session->rows();
        ASSERT_GE(rows.size(), static_cast<std::size_t>(kEventRow));
        EXPECT_EQ(rows[kEventRow - 1], wanted) << "sent " << sendKeys[0] << " under " << GetParam();
    }

    // Ctrl+Q, then the wrapper's report.
    void quitAndExpectRestored() {
        // Ctrl+Q is the driver's quit key.
        session->sendKeys({"C-q"});
        ASSERT_TRUE(session->waitForText("EXIT=")) << session->lastScreen();
        EXPECT_TRUE(session->waitForText("EXIT=0 STTY=SAME", std::chrono::seconds(1))) << session->lastScreen();
        // The four flags are: alternate screen off, any-event mouse reporting off, SGR mouse mode
        // off, cursor shown.
        EXPECT_EQ(session->display("#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}#{cursor_flag}"), "0001");
    }

    std::unique_ptr<TmuxSession> session;
    int events = 0;
};

TEST_P(DriverTest, ShowsEveryGlyphAndColour) {
    const std::vector<std::string> rows = session->rows();
    // The bottom-right cell is drawn and the screen has not scrolled for it.
    ASSERT_EQ(rows.size(), 25u) << session->lastScreen();
    EXPECT_EQ(rows[0], "QUORVA TERMINAL TEST");
    // The row holds spaces between "PID n" and the corner, so only the end of row 25 is compared
    // with the corner glyph's UTF-8.
    const std::string corner = cp437::glyphUtf8(kCornerCode);
    EXPECT_EQ(rows[24].substr(0, 4), "PID ");
    EXPECT_TRUE(rows[24].size() >= corner.size() &&
                rows[24].compare(rows[24].size() - corner.size(), corner.size(), corner) == 0)
        << rows[24];
    ASSERT_GE(rows.size(), static_cast<std::size_t>(kFirstGlyphRow + kGlyphRowCount));
    for (int row = 0; row < kGlyphRowCount; ++row) {
        std::string expected;
        // The last glyph row stops at code 255, so it expects only 16 glyphs.
        for (int code = row * 80; code < (row + 1) * 80 && code < 256; ++code)
            expected += cp437::glyphUtf8(static_cast<std::uint8_t>(code));
        while (!expected.empty() && expected.back() == ' ') expected.pop_back();  // capture trims them
        // kFirstGlyphRow is 1-based; row indexes the 0-based captured lines.
        EXPECT_EQ(rows[static_cast<std::size_t>(kFirstGlyphRow - 1 + row)], expected) << "glyph row " << row;
    }

    // Eight colours: PC colour to ANSI (blue and red, cyan and brown trade
    // places), bright as bold. 256 colours: the palette entries nearest to the VGA colours.
    const bool eightColours = std::string(GetParam()) == "linux";
    const CapturedScreen cells = session->cells();
    ASSERT_GE(cells.size(), static_cast<std::size_t>(kColourRow));
    for (const ColourSample& sample : colourSamples()) {
        const CapturedCell& cell = sampleCell(cells, sample);
        // In the attribute byte, bits 0-3 are the foreground (bit 3 means bright), bits 4-6 the
        // background and bit 7 blink. Example: 0xF1 gives foreground 1, background 7 and blink on.
        const int pcForeground = sample.attr & 15, pcBackground = (sample.attr >> 4) & 7;
        SCOPED_TRACE("column " + std::to_string(sample.column));
        if (eightColours) {
            // Light grey on black may come out as the terminal's default colours.
            const int foreground = cell.foreground == -1 ? 7 : cell.foreground;
            const int background = cell.background == -1 ? 0 : cell.background;
            // Bright shown as bold on its own dark half would vanish (dark grey on
            // black, bright white on light grey): it takes a contrasting colour.
            const bool wouldVanish = (pcForeground & 8) && (pcForeground & 7) == pcBackground;
            // Example: dark grey on black (0x08) has foreground & 7 equal to 0, the same as its
            // background, so 7 is expected. Bright white on light grey (0x7F) matches 7 with 7, so
            // ansiOfPc(1) is expected. Every other sample expects its own ANSI colour.
            EXPECT_EQ(foreground, !wouldVanish ? ansiOfPc(pcForeground) : pcBackground == 7 ? ansiOfPc(1) : 7);
            EXPECT_EQ(background, ansiOfPc(pcBackground));
            // Bold is expected exactly when the bright bit is set, including the samples that took
            // a contrasting colour.
            EXPECT_EQ(cell.bold, (pcForeground & 8) != 0);
        } else {
            // With 256 colours all sixteen PC colours map to palette entries, so bold is never
            // needed.
            EXPECT_EQ(cell.foreground, paletteIndexOf(pcForeground));
            EXPECT_EQ(cell.background, paletteIndexOf(pcBackground));
            EXPECT_FALSE(cell.bold);
        }
        // Only the two samples with bit 7 set, 0x8E and 0xF1, should blink.
        EXPECT_EQ(cell.blink, (sample.attr & 0x80) != 0);
    }
}

struct KeyCase {
    std::vector<std::string> sendKeys;
    int code;
};

TEST_P(DriverTest, DecodesEveryKeyThenRestoresTheTerminal) {
    const std::vector<KeyCase> cases = {
        {{"F1"}, keys::F1},          {{"F2"}, keys::F2},          {{"F3"}, keys::F3},
        {{"F4"}, keys::F4},          {{"F5"}, keys::F5},          {{"F6"}, keys::F6},
        {{"F7"}, keys::F7},          {{"F8"}, keys::F8},          {{"F9"}, keys::F9},
        {{"F10"}, keys::F10},        {{"F11"}, keys::F11},        {{"F12"}, keys::F12},
        {{"M-F1"}, keys::AltF1},     {{"M-F2"}, keys::AltF2},     {{"M-F3"}, keys::AltF3},
        {{"M-F4"}, keys::AltF4},     {{"M-F5"}, keys::AltF5},     {{"M-F6"}, keys::AltF6},
        {{"M-F7"}, keys::AltF7},     {{"M-F8"}, keys::AltF8},     {{"M-F9"}, keys::AltF9},
        {{"M-F10"}, keys::AltF10},   {{"Up"}, keys::Up},          {{"Down"}, keys::Down},
        {{"Left"}, keys::Left},      {{"Right"}, keys::Right},    {{"Home"}, keys::Home},
        {{"End"}, keys::End},        {{"PPage"}, keys::PgUp},     {{"NPage"}, keys::PgDn},
        {{"IC"}, keys::Ins},         {{"DC"}, keys::Del},         {{"BTab"}, keys::ShiftTab},
        {{"C-Home"}, keys::CtrlHome}, {{"C-End"}, keys::CtrlEnd}, {{"C-PPage"}, keys::CtrlPgUp},
        {{"C-NPage"}, keys::CtrlPgDn}, {{"M-IC"}, keys::AltIns},  {{"M-DC"}, keys::AltDel},
        {{"M-="}, keys::AltEquals},  {{"C-y"}, keys::CtrlY},      {{"Escape"}, keys::Esc},
        {{"Enter"}, keys::Enter},    {{"BSpace"}, keys::Backspace}, {{"Tab"}, keys::Tab},
        {{"Space"}, keys::Space},    {{"C-c"}, 3},                {{"C-z"}, 26},
    };
    // Each case waits for its own event number, so the keys must go in one at a time and in this
    // order.
    for (const KeyCase& c : cases) expectEvent(c.sendKeys, "KEY " + std::to_string(c.code));
    // These are 26 more events, one Alt letter each.
    for (char letter = 'a'; letter <= 'z'; ++letter)
        expectEvent({std::string("M-") + letter}, "KEY " + std::to_string(keys::altLetter(letter)));
    expectEvent({"Escape"}, "KEY 27");  // a lone Esc right after Alt+Z is still Esc

    // Typed text, accents arriving as UTF-8.
    ++events;
    session->typeLiteral("\xc3\xa9");  // é
    // é and Ñ are expected as their CP437 codes, 130 and 165.
    EXPECT_TRUE(session->waitForText(eventText(events, "KEY 130"))) << session->lastScreen();
    ++events;
    session->typeLiteral("\xc3\x91");  // Ñ
    EXPECT_TRUE(session->waitForText(eventText(events, "KEY 165"))) << session->lastScreen();
    // A word of another script arrives in Latin letters (ICU loaded now): Athena, ending in "a".
    events += 6;
    // The five Greek letters come out as six Latin keys, "Athena", because θ becomes "th". That is
    // why the count was raised by 6, and the last key is "a", 97.
    session->typeLiteral("\xce\x91\xce\xb8\xce\xae\xce\xbd\xce\xb1");  // Αθήνα
    EXPECT_TRUE(session->waitForText(eventText(events, "KEY 97"))) << session->lastScreen();
    ++events;
    // A plain q is an ordinary key here, 113; only Ctrl+Q quits.
    session->typeLiteral("q");
    EXPECT_TRUE(session->waitForText(eventText(events, "KEY 113"))) << session->lastScreen();

    quitAndExpectRestored();
}

TEST_P(DriverTest, MouseReportsArriveAsCells) {
    // What a terminal sends for a left click at column 5, row 3 and a drag.
    ++events;
    // In an SGR report, ESC [ < is followed by button;column;row, ending in M for a press or m for
    // a release. Button 32 is the left button with the motion bit, so it is a drag. Column 5, row
    // 3 shows as 0-based "2 4".
    session->typeLiteral("\x1b[<0;5;3M");
    EXPECT_TRUE(session->waitForText(eventText(events, "MOUSE PRESS 2 4"))) << session->lastScreen();
    ++events;
    session->typeLiteral("\x1b[<32;6;3M");
    EXPECT_TRUE(session->waitForText(eventText(events, "MOUSE DRAG 2 5"))) << session->lastScreen();
    ++events;
    session->typeLiteral("\x1b[<0;6;3m");
    EXPECT_TRUE(session->waitForText(eventText(events, "MOUSE RELEASE 2 5"))) << session->lastScreen();
}

INSTANTIATE_TEST_SUITE_P(Terminals, DriverTest,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen-256color", "linux"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Dashes become underscores because gtest test names may hold only
                             // identifier characters.
                             std::string name = info.param;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

class DriverOnXterm : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        session = std::make_unique<TmuxSession>(driverCommand(), "xterm-256color");
        ASSERT_TRUE(session->waitForText("QUORVA TERMINAL TEST")) << session->lastScreen();
    }
    // The number is read from the driver's "PID n" row; the +4 skips "PID ". If the capture has
    // too few rows it gives 0, which the callers reject.
    int driverPid() {
        const std::vector<std::string> rows = session->rows();
        return rows.size() >= kPidRow ? std::atoi(rows[kPidRow - 1].c_str() + 4) : 0;
    }
    std::unique_ptr<TmuxSession> session;
};

TEST_F(DriverOnXterm, MouseReportingIsOnWhileThePointerIsShown) {
    // These are SGR encoding on and button-event reporting on.
    EXPECT_EQ(session->display("#{mouse_sgr_flag}#{mouse_button_flag}"), "11");
}

TEST_F(DriverOnXterm, CommandInterpreterRunsInTheNormalScreenAndComesBack) {
    session->sendKeys({"C-s"});
    ASSERT_TRUE(session->waitForText(kShellBanner)) << session->lastScreen();
    EXPECT_EQ(session->rows()[0], kShellBanner);
    // While the shell runs, the normal screen is shown and mouse reporting is off.
    EXPECT_EQ(session->display("#{alternate_on}#{mouse_any_flag}"), "00");
    session->typeLiteral("echo from-the-shell");
    session->sendKeys({"Enter"});
    // An exact row match skips the prompt line where the command was typed, so only the command's
    // output counts.
    ASSERT_TRUE(session->waitFor([](const std::vector<std::string>& rows) {
        for (const std::string& row : rows)
            if (row == "from-the-shell") return true;
        return false;
    })) << session->lastScreen();
    session->typeLiteral("exit");
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText(kBackFromShell)) << session->lastScreen();
    EXPECT_TRUE(session->waitForText("QUORVA TERMINAL TEST"));
    // Raw mode again: Ctrl+C is a key, not an interrupt.
    session->sendKeys({"C-c"});
    EXPECT_TRUE(session->waitForText("KEY 3")) << session->lastScreen();
}

TEST_F(DriverOnXterm, SmallTerminalAsksToBeEnlargedAndResumes) {
    session->command("resize-window -t e2e -x 70 -y 20");
    ASSERT_TRUE(session->waitForText("Quorva needs a terminal of at least 80 x 25.")) << session->lastScreen();
    ASSERT_TRUE(session->waitForText("This one is 70 x 20.")) << session->lastScreen();
    // The F1 sent here is the one the existing comment calls dropped.
    session->sendKeys({"F1"});  // dropped: the screen cannot be seen
    session->command("resize-window -t e2e -x 80 -y 25");
    ASSERT_TRUE(session->waitForText("QUORVA TERMINAL TEST")) << session->lastScreen();
    session->sendKeys({"F2"});
    // Event number 1 proves that the F1 sent while the terminal was too small produced no event.
    EXPECT_TRUE(session->waitForText(eventText(1, "KEY -60"))) << session->lastScreen();
    const std::vector<std::string> rows = session->rows();
    // Row index 2 is the second glyph row, which starts at code 80, "P". This shows the known
    // screen was drawn again after the resize.
    EXPECT_EQ(rows[kFirstGlyphRow].substr(0, 5), "PQRST");
}

TEST_F(DriverOnXterm, NarrowTerminalSeesTheWholeRequest) {
    session->command("resize-window -t e2e -x 30 -y 10");
    ASSERT_TRUE(session->waitForText("file).")) << session->lastScreen();
    const std::vector<std::string> rows = session->rows();
    std::string request;
    for (const std::string& row : rows)
        if (!row.empty()) request += (request.empty() ? "" : " ") + row;
    EXPECT_EQ(request, "Quorva needs a terminal of at least 80 x 25. This one is 30 x 10. Please enlarge it. "
                       "Or press q to quit (unsaved cards are kept in a recovery file).");
    // The first row breaks at a word boundary, 29 characters within the 30 columns.
    EXPECT_EQ(rows[0], "Quorva needs a terminal of at");
}

// COLORTERM asks for the exact VGA colours; QUORVA_PALETTE=terminal keeps the
// terminal's own sixteen.
TEST(DriverPalette, FollowsColortermAndQuorvaPalette) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    const auto rgb = [](int pc) {
        const Rgb vga = vgaRgb(pc);
        // The flag kRgbColour is combined with red, green and blue packed 8 bits each. This is the
        // value the capture gives for a direct colour.
        return kRgbColour | vga.red << 16 | vga.green << 8 | vga.blue;
    };
    // The bright bit adds 8 to the ANSI number. Example: PC 9 gives ansiOfPc(1) + 8.
    const auto ansi = [](int pc) { return ansiOfPc(pc) + (pc & 8); };
    struct Case {
        const char* environment;
        std::function<int(int)> shown;
    } cases[] = {{"COLORTERM=truecolor", rgb}, {"COLORTERM=truecolor QUORVA_PALETTE=terminal", ansi}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        // A session is made for each case and is destroyed when its loop pass ends.
        TmuxSession session(driverCommand(c.environment), "xterm-256color");
        ASSERT_TRUE(session.waitForText("QUORVA TERMINAL TEST")) << session.lastScreen();
        const CapturedScreen cells = session.cells();
        for (const ColourSample& sample : colourSamples()) {
            SCOPED_TRACE("column " + std::to_string(sample.column));
            const CapturedCell& cell = sampleCell(cells, sample);
            // Light grey on black may come out as the terminal's default colours.
            EXPECT_EQ(cell.foreground == -1 ? c.shown(7) : cell.foreground, c.shown(sample.attr & 15));
            EXPECT_EQ(cell.background == -1 ? c.shown(0) : cell.background, c.shown((sample.attr >> 4) & 7));
        }
    }
}

TEST(DriverUnderJobControl, StoppedProgramGivesTheTerminalBackAndTakesItAgainWhenContinued) {
    // A job-control shell, so that the stop is not discarded as it is for a
    // process group without a parent shell.
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    // This is an interactive bash with no start-up files and a fixed "$ " prompt, so the prompt
    // can be waited for.
    TmuxSession session("PS1='$ ' exec bash --norc --noprofile -i", "xterm-256color");
    ASSERT_TRUE(session.waitForText("$")) << session.lastScreen();
    session.typeLiteral("LSAN_OPTIONS=suppressions=" QUORVA_LSAN_SUPPRESSIONS " " + shellQuote(QUORVA_E2E_DRIVER));
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForText("QUORVA TERMINAL TEST")) << session.lastScreen();
    const std::vector<std::string> rows = session.rows();
    // The PID is parsed as driverPid does, since this test has no DriverOnXterm fixture.
    const int pid = rows.size() >= kPidRow ? std::atoi(rows[kPidRow - 1].c_str() + 4) : 0;
    ASSERT_GT(pid, 0) << session.lastScreen();
    // The flags are polled up to 200 times, 20 ms apart, which gives about four seconds.
    const auto displayBecomes = [&](const std::string& wanted) {
        for (int i = 0; i < 200; ++i) {
            if (session.display("#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}") == wanted) return true;
            usleep(20000);
        }
        return false;
    };
    ASSERT_TRUE(displayBecomes("111"));

    // SIGTSTP stops the driver the way Ctrl+Z would, through the shell's job control.
    ASSERT_EQ(kill(pid, SIGTSTP), 0);
    EXPECT_TRUE(session.waitForText("Stopped")) << session.lastScreen();
    EXPECT_TRUE(displayBecomes("000")) << "mouse reporting off and the normal screen while stopped";

    // Continued: the alternate screen and mouse reporting again, the screen drawn anew.
    session.typeLiteral("fg");
    session.sendKeys({"Enter"});
    EXPECT_TRUE(displayBecomes("111"));
    EXPECT_TRUE(session.waitForText("QUORVA TERMINAL TEST")) << session.lastScreen();
    session.sendKeys({"F2"});
    // Event 1: no key reached the driver before the stop, and its count carries on after it
    // continues.
    EXPECT_TRUE(session.waitForText(eventText(1, "KEY -60"))) << session.lastScreen();
    session.sendKeys({"C-q"});
    EXPECT_TRUE(displayBecomes("000"));
}

struct SignalCase {
    int signal;
    const char* name;
};

// gtest uses this overload to print the parameter by its signal name in failure messages.
void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class DriverSignals : public DriverOnXterm, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(DriverSignals, TerminalIsRestoredBeforeTheSignalEndsTheDriver) {
    const int pid = driverPid();
    ASSERT_GT(pid, 0) << session->lastScreen();
    // For every signal in the list, the driver must put the terminal back before it ends.
    ASSERT_EQ(kill(pid, GetParam().signal), 0);
    ASSERT_TRUE(session->waitForText("EXIT=")) << session->lastScreen();
    EXPECT_TRUE(session->waitForText("STTY=SAME", std::chrono::seconds(1))) << session->lastScreen();
    // EXIT= has already been seen, so a 1 ms wait is enough to check that the status is not 0.
    EXPECT_FALSE(session->waitForText("EXIT=0 ", std::chrono::milliseconds(1))) << session->lastScreen();
    EXPECT_EQ(session->display("#{alternate_on}#{mouse_any_flag}#{cursor_flag}"), "001");
}

// The signal names become the test names.
INSTANTIATE_TEST_SUITE_P(Signals, DriverSignals,
                         ::testing::Values(SignalCase{SIGTERM, "SIGTERM"}, SignalCase{SIGHUP, "SIGHUP"},
                                           SignalCase{SIGINT, "SIGINT"}, SignalCase{SIGQUIT, "SIGQUIT"},
                                           SignalCase{SIGUSR1, "SIGUSR1"}, SignalCase{SIGUSR2, "SIGUSR2"},
                                           SignalCase{SIGALRM, "SIGALRM"}, SignalCase{SIGXFSZ, "SIGXFSZ"},
                                           SignalCase{SIGXCPU, "SIGXCPU"}, SignalCase{SIGVTALRM, "SIGVTALRM"},
                                           SignalCase{SIGPROF, "SIGPROF"}, SignalCase{SIGSEGV, "SIGSEGV"},
                                           SignalCase{SIGABRT, "SIGABRT"}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorva::e2e
