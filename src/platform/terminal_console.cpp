#include "platform/terminal_console.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/enlarge_request.h"
#include "platform/key_parser.h"
#include "platform/terminal_colours.h"
#include "platform/terminal_suitability.h"
#include "platform/terminal_signals.h"

namespace quorva {

namespace {

constexpr int kInputFd = 0;
constexpr int kOutputFd = 1;
// Long work (a sort, a font download) shows progress at most this often.
constexpr auto kProgressInterval = std::chrono::milliseconds(33);
// Ctrl+L.
constexpr int kRepaintKey = 12;
// How often a wait for keys looks at the terminal's size.
constexpr int kIdlePollMs = 250;

// xterm mouse reporting: button presses, releases and motion while a button
// is held (1002), in the SGR form (1006) that has no limit on positions.
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

// A terminfo string, or "" when the terminal lacks it.
std::string capability(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

// Terminfo padding ("$<5>") is for putp, not for writing straight to the terminal.
std::string withoutPadding(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
            std::size_t close = text.find('>', i);
            if (close != std::string::npos) {
                i = close;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string terminalType() {
    const char* type = std::getenv("TERM");
    return type != nullptr ? type : "";
}

// xterm and the multiplexers have DECSCUSR and bracketed paste even where
// their terminfo entries do not say so.
bool modernTerminal() {
    const std::string type = terminalType();
    return type.starts_with("xterm") || type.starts_with("tmux") || type.starts_with("screen");
}

bool utf8Locale() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        done += static_cast<std::size_t>(written);
    }
}

}  // namespace

struct TerminalConsole::State {
    SCREEN* terminal = nullptr;
    bool active = false;
    bool inputGone = false;
    int escapeDelay = kDefaultEscapeDelayMs;

    std::string input;  // bytes read from the terminal and not yet decoded
    std::size_t inputNext = 0;
    ByteSource source{[this](int timeoutMs) { return readByte(timeoutMs); }};
    std::deque<DecodedInput> decoded;  // keys of a paste or a transliteration not yet read

    std::array<wchar_t, 256> glyphs{};
    ColourDepth colours = ColourDepth::None;
    bool pairPerColour = true;  // else 64 pairs only: light grey on black is pair 0

    Screen shown;             // what the terminal shows now
    bool shownValid = false;  // false: draw every cell again
    int shownCursor = -1;     // 0 hidden, 1 underline, 2 block; -1 unknown
    bool tooSmall = false;

    bool mouseAvailable = false;
    bool mouseWanted = false;
    bool mouseOn = false;
    std::string cursorShape;       // DECSCUSR (terminfo Ss), "" when the terminal has none
    std::string cursorShapeReset;  // terminfo Se
    std::string bracketedPasteOn;  // terminfo BE and BD, "" when the terminal has no bracketed paste
    std::string bracketedPasteOff;
    bool alternateScreen = false;  // the terminal keeps the program's screen apart from the shell's

    std::chrono::steady_clock::time_point lastFlush{};
    TerminalRestore restore;

    int readByte(int timeoutMs) {
        if (inputNext >= input.size() && !fillInput(timeoutMs)) return -1;
        return static_cast<unsigned char>(input[inputNext++]);
    }

    bool bytesWaiting() const { return !decoded.empty() || source.hasPending() || inputNext < input.size(); }

    // Reads what the terminal has sent, waiting at most `timeoutMs`.
    bool fillInput(int timeoutMs) {
        if (inputNext >= input.size()) {
            input.clear();
            inputNext = 0;
        }
        pollfd watch{kInputFd, POLLIN, 0};
        int ready = poll(&watch, 1, timeoutMs);
        if (ready <= 0) return false;  // time out, or a signal such as SIGWINCH
        char buffer[256];
        ssize_t count = read(kInputFd, buffer, sizeof buffer);
        if (count > 0) {
            input.append(buffer, static_cast<std::size_t>(count));
            return true;
        }
        if (count == 0 || (errno != EINTR && errno != EAGAIN)) inputGone = true;
        return false;
    }

    void chooseGlyphs() {
        for (int code = 0; code < 256; ++code) {
            wchar_t ch = static_cast<wchar_t>(cp437::glyph(static_cast<std::uint8_t>(code)));
            // A locale that cannot show the glyph in one cell gets a stand-in.
            if (ch >= 128 && wcwidth(ch) != 1) ch = L'?';
            glyphs[static_cast<std::size_t>(code)] = ch;
        }
    }

    void setUpColours() {
        if (!has_colors() || start_color() == ERR) return;
        colours = (COLORS >= 16 && COLOR_PAIRS > 128) ? ColourDepth::Sixteen : ColourDepth::Eight;
        const int foregrounds = colours == ColourDepth::Sixteen ? 16 : 8;
        pairPerColour = COLOR_PAIRS > foregrounds * 8;
        for (int background = 0; background < 8; ++background)
            for (int foreground = 0; foreground < foregrounds; ++foreground) {
                const int pair = pairNumber(foreground, background);
                const int ansi = ansiOfPc(foreground) + (foreground & 8);
                if (pair != 0) init_pair(static_cast<short>(pair), static_cast<short>(ansi),
                                         static_cast<short>(ansiOfPc(background)));
            }
    }

    int pairNumber(int foreground, int background) const {
        const int foregrounds = colours == ColourDepth::Sixteen ? 16 : 8;
        const int index = background * foregrounds + foreground;
        // Pair 0 cannot be set: with only 64 pairs it has to be the terminal's
        // default, light grey on black.
        return pairPerColour ? index + 1 : index ^ 7;
    }

    void putCell(int row, int column, const Cell& cell) {
        const TerminalColour colour = terminalColour(cell.ch, cell.attr, colours);
        attr_t attributes = A_NORMAL;
        if (colour.bold) attributes |= A_BOLD;
        if (colour.blink) attributes |= A_BLINK;
        if (colour.reverse) attributes |= A_REVERSE;
        const short pair =
            colours == ColourDepth::None ? 0 : static_cast<short>(pairNumber(colour.foreground, colour.background));
        const wchar_t text[2] = {glyphs[cell.ch], L'\0'};
        cchar_t shownCell;
        setcchar(&shownCell, text, attributes, pair, nullptr);
        // The bottom-right cell of an 80 x 25 terminal reports an error (the
        // cursor cannot move past it) but is drawn all the same.
        mvadd_wch(row, column, &shownCell);
    }

    void checkSize() {
        winsize size{};
        if (ioctl(kOutputFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
            (size.ws_row != LINES || size.ws_col != COLS)) {
            resizeterm(size.ws_row, size.ws_col);
            shownValid = false;
        }
        tooSmall = LINES < kScreenRows || COLS < kScreenColumns;
    }

    void showEnlargeRequest() {
        erase();
        attrset(A_NORMAL);
        int row = 0;
        for (const std::string& line : enlargeRequest(COLS, LINES)) mvaddnstr(row++, 0, line.c_str(), COLS);
        curs_set(0);
        shownCursor = -1;
        shownValid = false;
        refresh();
    }

    // Mode switches go straight to the terminal: putp would leave them in
    // stdio's buffer, behind everything ncurses writes itself.
    void setMouse(bool on) {
        if (!mouseAvailable || on == mouseOn) return;
        writeAll(kOutputFd, on ? kMouseOn : kMouseOff);
        mouseOn = on;
    }

    void placeCursor(const Screen& screen) {
        int wanted = 0;
        if (screen.cursorVisible) wanted = screen.cursorTop <= screen.cursorBottom / 2 ? 2 : 1;
        if (wanted != shownCursor) {
            if (wanted == 0) {
                curs_set(0);
            } else if (!cursorShape.empty()) {
                curs_set(1);
                // DECSCUSR 1 blinking block, 3 blinking underline, as a PC cursor blinks.
                writeAll(kOutputFd, withoutPadding(tiparm(cursorShape.c_str(), wanted == 2 ? 1 : 3)));
            } else {
                // Without DECSCUSR: "very visible" is a block where the terminal has one.
                if (curs_set(wanted) == ERR) curs_set(1);
            }
            shownCursor = wanted;
        }
        const int row = std::min(std::max(screen.cursorRow, 0), kScreenRows - 1);
        const int column = std::min(std::max(screen.cursorColumn, 0), kScreenColumns - 1);
        move(row, column);
    }

    void flush(const Screen& screen) {
        checkSize();
        if (tooSmall) {
            showEnlargeRequest();
            return;
        }
        if (!shownValid) {
            erase();
            clearok(curscr, TRUE);
        }
        for (int row = 0; row < kScreenRows; ++row)
            for (int column = 0; column < kScreenColumns; ++column) {
                const Cell& cell = screen.at(row, column);
                if (!shownValid || !(cell == shown.at(row, column))) putCell(row, column, cell);
            }
        shown = screen;
        shownValid = true;
        setMouse(mouseWanted);
        placeCursor(screen);
        refresh();  // ncurses sends only the cells that changed
        lastFlush = std::chrono::steady_clock::now();
    }

    // What the signal handlers send to undo the program's terminal modes.
    void prepareRestore() {
        std::string bytes;
        if (mouseAvailable) bytes += kMouseOff;
        if (!cursorShape.empty()) bytes += cursorShapeReset;
        bytes += bracketedPasteOff;
        bytes += capability("sgr0") + capability("cnorm") + capability("rmcup");
        if (!alternateScreen) bytes += clearScreen();
        restore.fd = kOutputFd;
        restore.setBytes(withoutPadding(bytes));
    }

    // Home and clear, for leaving a terminal that has no alternate screen.
    static std::string clearScreen() {
        const std::string clear = withoutPadding(capability("clear"));
        return clear.empty() ? "\x1b[H\x1b[2J" : clear;
    }

    // After a stop the terminal was given back (the signal handler sent the
    // restore bytes): take it again and draw everything anew.
    void takeTerminalAgain() {
        writeAll(kOutputFd, withoutPadding(capability("smcup")));
        writeAll(kOutputFd, withoutPadding(bracketedPasteOn));
        reset_prog_mode();
        shownValid = false;
        shownCursor = -1;
        mouseOn = false;  // the next flush turns it on again when wanted
    }

    // Leaves curses mode for the time being (shell session) or for good.
    void leaveProgramMode() {
        setMouse(false);
        writeAll(kOutputFd, withoutPadding(bracketedPasteOff));
        if (!cursorShape.empty()) writeAll(kOutputFd, withoutPadding(cursorShapeReset));
        shownCursor = -1;
        endwin();
    }
};

TerminalConsole::TerminalConsole() : state_(std::make_unique<State>()) {
    State& st = *state_;
    if (!isatty(kInputFd) || !isatty(kOutputFd))
        throw std::runtime_error("standard input and output must be a terminal");

    // Only the character type: numbers must keep their "." whatever the user's locale.
    std::setlocale(LC_CTYPE, "");
    if (!utf8Locale()) std::setlocale(LC_CTYPE, "C.UTF-8");
    st.chooseGlyphs();
    st.escapeDelay = escapeDelayFrom(std::getenv("ESCDELAY"));

    refuseUnsuitableTerminal(kOutputFd);
    st.restore.haveSettings = tcgetattr(kInputFd, &st.restore.settings) == 0;
    st.terminal = newterm(nullptr, stdout, stdin);
    if (st.terminal == nullptr) throw std::runtime_error("unknown terminal type \"" + terminalType() + "\"");
    set_term(st.terminal);
    st.active = true;
    // Until the first endwin(), ncurses sends its buffer to the terminal after
    // every cursor movement: a screen went out in dozens of small writes. An
    // endwin() before anything is drawn costs nothing visible, and from the
    // first refresh on each update reaches the terminal in one write.
    endwin();

    // Raw mode: Ctrl+C, Ctrl+Z, Ctrl+S and Ctrl+Q reach the program as keys,
    // Enter arrives as 13. Keys are decoded from the raw bytes by our own
    // parser, so curses' keypad decoding stays off (and so does DECCKM).
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);
    intrflush(stdscr, FALSE);
    typeahead(-1);  // never cut an update short because a key is waiting
    termios settings{};
    if (tcgetattr(kInputFd, &settings) == 0) {
        settings.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP);
        settings.c_cflag |= CS8;
        settings.c_cc[VMIN] = 1;
        settings.c_cc[VTIME] = 0;
        tcsetattr(kInputFd, TCSADRAIN, &settings);
    }
    def_prog_mode();

    st.setUpColours();
    // Terminals that report the mouse name their report in kmous.
    st.mouseAvailable = !capability("kmous").empty();
    st.cursorShape = capability("Ss");
    st.cursorShapeReset = capability("Se");
    if (st.cursorShape.empty() && modernTerminal()) st.cursorShape = "\x1b[%p1%d q";
    if (st.cursorShapeReset.empty()) st.cursorShapeReset = "\x1b[0 q";
    st.bracketedPasteOn = capability("BE");
    st.bracketedPasteOff = capability("BD");
    if (st.bracketedPasteOn.empty() && modernTerminal()) {
        st.bracketedPasteOn = "\x1b[?2004h";
        st.bracketedPasteOff = "\x1b[?2004l";
    }
    writeAll(kOutputFd, withoutPadding(st.bracketedPasteOn));
    st.alternateScreen = !capability("smcup").empty();

    st.prepareRestore();
    installTerminalSignalHandlers(st.restore);
    curs_set(0);
    st.shownCursor = 0;
}

TerminalConsole::~TerminalConsole() { restore(); }

void TerminalConsole::restore() {
    State& st = *state_;
    if (!st.active) return;
    st.active = false;
    removeTerminalSignalHandlers();
    st.leaveProgramMode();
    // Without an alternate screen the program's screen would stay behind:
    // the shell gets a clean one with the cursor at the top-left.
    if (!st.alternateScreen) writeAll(kOutputFd, State::clearScreen());
    delscreen(st.terminal);
    st.terminal = nullptr;
    if (st.restore.haveSettings) tcsetattr(kInputFd, TCSADRAIN, &st.restore.settings);
}

InputEvent TerminalConsole::readInput() {
    State& st = *state_;
    for (;;) {
        if (const int signal = requestedEndSignal(); signal != 0) throw TerminationRequest{signal};
        if (takeContinued()) st.takeTerminalAgain();
        st.flush(screen);
        if (runWhenShown()) continue;  // what it drew is flushed before a key is taken
        if (!st.bytesWaiting() && !st.fillInput(kIdlePollMs)) {
            // A terminal that hung up is a request to end like SIGHUP: the
            // signal may arrive just after its input ends.
            if (st.inputGone) throw TerminationRequest{SIGHUP};
            continue;
        }
        if (st.decoded.empty())
            for (const DecodedInput& item : parseInput(st.source, st.escapeDelay)) st.decoded.push_back(item);
        if (st.decoded.empty()) continue;
        const DecodedInput item = st.decoded.front();
        st.decoded.pop_front();
        // Keys pressed while the screen cannot be seen are dropped.
        if (st.tooSmall) continue;
        if (item.untypeable) {
            tone(kFieldFullHertz, kFieldFullTicks);
            continue;
        }
        // Ctrl+L means nothing to the program: as in every curses program it
        // draws the whole terminal again from the screen buffer.
        if (!item.event.isMouse() && item.event.key == kRepaintKey) {
            st.shownValid = false;
            continue;
        }
        return item.event;
    }
}

void TerminalConsole::tone(int hertz, double) {
    // The record click (90 Hz) has no terminal equivalent, and ringing the
    // bell for every record would be worse than silence.
    if (hertz == 90) return;
    state_->flush(screen);
    std::string bell = withoutPadding(capability("bel"));
    writeAll(kOutputFd, bell.empty() ? "\a" : bell);
}

void TerminalConsole::progress() {
    if (std::chrono::steady_clock::now() - state_->lastFlush >= kProgressInterval) state_->flush(screen);
}

bool TerminalConsole::hasMouse() const { return state_->mouseAvailable; }

// The terminal draws its own pointer; "shown" means the mouse reports to us,
// so while the program hides it the terminal's own text selection works.
void TerminalConsole::showPointer(bool shown) { state_->mouseWanted = shown && state_->mouseAvailable; }

void TerminalConsole::runCommandInterpreter(const std::string& banner) {
    State& st = *state_;
    const bool mouseWasOn = st.mouseOn;
    st.leaveProgramMode();

    // The normal screen, cleared, with the banner on its first line.
    std::string text = withoutPadding(capability("clear"));
    if (text.empty()) text = "\x1b[H\x1b[2J";
    for (unsigned char ch : banner) text += cp437::glyphUtf8(ch);
    text += "\r\n";
    writeAll(kOutputFd, text);

    const char* shell = std::getenv("SHELL");
    if (shell == nullptr || *shell == '\0') shell = "/bin/sh";
    const pid_t child = fork();
    if (child == 0) {
        execl(shell, shell, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child > 0) {
        // Ctrl+C and Ctrl+\ in the shell go to the whole foreground group; they are for the shell.
        // Ctrl+Z too: the shell is the job, the program must not stop under it.
        struct sigaction ignore {}, oldInterrupt {}, oldQuit {}, oldStop {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &oldInterrupt);
        sigaction(SIGQUIT, &ignore, &oldQuit);
        sigaction(SIGTSTP, &ignore, &oldStop);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        sigaction(SIGINT, &oldInterrupt, nullptr);
        sigaction(SIGQUIT, &oldQuit, nullptr);
        sigaction(SIGTSTP, &oldStop, nullptr);
    }

    reset_prog_mode();
    writeAll(kOutputFd, withoutPadding(st.bracketedPasteOn));
    // The next wait for a key draws the whole screen again, once the caller
    // has redrawn it: flushing here would first bring back the banner screen.
    st.shownValid = false;
    st.mouseOn = false;
    st.mouseWanted = st.mouseWanted || mouseWasOn;
}

}  // namespace quorva
