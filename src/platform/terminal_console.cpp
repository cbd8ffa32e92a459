#include "platform/terminal_console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/enlarge_request.h"
#include "platform/key_parser.h"
#include "platform/terminal_colours.h"
#include "platform/terminal_capabilities.h"
#include "platform/terminal_painter.h"
#include "platform/terminal_signals.h"
#include "platform/utf8.h"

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
// How long a window asked to resize itself is given: 10 x 20 ms.
constexpr int kResizeWaits = 10;
constexpr long kResizeWaitStepMs = 20;

// xterm mouse reporting: button presses, releases and motion while a button
// is held (1002), in the SGR form (1006) that has no limit on positions.
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

void writeAll(int fd, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        done += static_cast<std::size_t>(written);
    }
}

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

ColourDepth colourDepthOf(const TerminalCapabilities& caps) {
    return colourDepthFor(caps.colours, caps.colourPairs, environment("COLORTERM"), environment("QUORVA_PALETTE"));
}

// The UTF-8 text each CP437 code shows as. Every glyph is a character one
// cell wide (box drawing, blocks, Latin, Greek, symbols), and the text is
// UTF-8 whatever the locale says: the program sets no locale of its own.
std::array<std::string, 256> glyphTexts() {
    std::array<std::string, 256> texts;
    for (int code = 0; code < 256; ++code)
        texts[static_cast<std::size_t>(code)] = utf8Of(cp437::glyph(static_cast<std::uint8_t>(code)));
    return texts;
}

// The capabilities of the terminal on standard output.
TerminalCapabilities terminalInUse() {
    if (!isatty(kInputFd) || !isatty(kOutputFd))
        throw std::runtime_error("standard input and output must be a terminal");
    return loadTerminalCapabilities(kOutputFd);
}

// The terminal as the program uses it: raw input (Ctrl+C, Ctrl+Z, Ctrl+S
// and Ctrl+Q reach the program as keys, Enter arrives as 13), no echo, and
// output that moves the cursor only where the program says.
termios programSettings(const termios& found) {
    termios settings = found;
    settings.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | BRKINT | PARMRK);
    settings.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
    settings.c_lflag |= NOFLSH;
    settings.c_cflag |= CS8;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return settings;
}

// The program is asked to end: it now ends in order, keeping unsaved cards,
// and a repeated hang-up or SIGTERM does not cut that short.
[[noreturn]] void endInOrder(int signal) {
    heedEndRequests();
    throw TerminationRequest{signal};
}

}  // namespace

struct TerminalConsole::State {
    State() : caps(terminalInUse()), glyphs(glyphTexts()), painter(caps, colourDepthOf(caps), glyphs) {}

    TerminalCapabilities caps;
    std::array<std::string, 256> glyphs;
    TerminalPainter painter;
    std::string out;  // what goes to the terminal in the next write

    bool active = false;
    bool inputGone = false;
    int escapeDelay = kDefaultEscapeDelayMs;

    std::string input;  // bytes read from the terminal and not yet decoded
    std::size_t inputNext = 0;
    ByteSource source{[this](int timeoutMs) { return readByte(timeoutMs); }};
    std::deque<DecodedInput> decoded;  // keys of a paste or a transliteration not yet read
    Cp437Transliterator typedText;     // loads ICU when text of another script is first typed

    termios programMode{};
    bool enterPending = true;  // the program's screen is not up yet
    int lines = kScreenRows;
    int columns = kScreenColumns;
    bool tooSmall = false;
    bool firstScreen = true;

    bool mouseWanted = false;
    bool mouseOn = false;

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

    void checkSize() {
        winsize size{};
        if (ioctl(kOutputFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
            (size.ws_row != lines || size.ws_col != columns)) {
            lines = size.ws_row;
            columns = size.ws_col;
            painter.forget();
        }
        tooSmall = lines < kScreenRows || columns < kScreenColumns;
    }

    void setMouse(bool on) {
        if (!caps.mouseReports || on == mouseOn) return;
        out += on ? kMouseOn : kMouseOff;
        mouseOn = on;
    }

    void send() {
        writeAll(kOutputFd, out);
        out.clear();
    }

    // The whole update goes out in one write.
    void flush(const Screen& screen) {
        checkSize();
        if (enterPending) {
            out += caps.enterAlternateScreen;
            enterPending = false;
            painter.forget();
        }
        if (firstScreen) {
            firstScreen = false;
            if (tooSmall) askForFullSize();
        }
        if (tooSmall) {
            painter.paintEnlargeRequest(lines, columns, out);
        } else {
            setMouse(mouseWanted);
            painter.paint(screen, lines, columns, out);
        }
        send();
        lastFlush = std::chrono::steady_clock::now();
    }

    // Where the terminal can resize its window, a terminal too small at start
    // is asked for 80 x 25 (a larger dimension is kept), and given a moment
    // to follow before the request to enlarge it is shown.
    void askForFullSize() {
        if (caps.resizeWindow.empty()) return;
        out += withParameters(caps.resizeWindow, std::max(lines, kScreenRows), std::max(columns, kScreenColumns));
        send();
        for (int wait = 0; wait < kResizeWaits && tooSmall; ++wait) {
            const timespec pause{0, kResizeWaitStepMs * 1000 * 1000};
            nanosleep(&pause, nullptr);
            checkSize();
        }
    }

    // What the signal handlers send to undo the program's terminal modes.
    void prepareRestore() {
        restore.fd = kOutputFd;
        restore.setBytes(leavingBytes());
    }

    // Mouse reporting, cursor shape, bracketed paste, colours, cursor and
    // alternate screen as the terminal had them.
    std::string leavingBytes() const {
        std::string bytes;
        if (caps.mouseReports) bytes += kMouseOff;
        if (!caps.cursorShape.empty()) bytes += caps.cursorShapeReset;
        bytes += caps.pasteOff;
        bytes += caps.attributesOff + caps.cursorNormal + caps.leaveAlternateScreen;
        // Without an alternate screen the shell gets a clean one back.
        if (caps.enterAlternateScreen.empty()) bytes += clearScreen();
        return bytes;
    }

    // Home and clear, for leaving a terminal that has no alternate screen.
    std::string clearScreen() const { return caps.clearScreen.empty() ? "\x1b[H\x1b[2J" : caps.clearScreen; }

    void enterProgramMode() {
        tcsetattr(kInputFd, TCSADRAIN, &programMode);
        out += caps.pasteOn;
        send();
        enterPending = true;  // the next update brings the program's screen back, whole
        painter.forget();
        mouseOn = false;  // the next update turns it on again when wanted
    }


    // Gives the terminal back in its normal mode, for the time being (shell
    // session) or for good. Without an alternate screen the program's screen
    // would stay behind: the shell gets a clean one.
    void leaveProgramMode() {
        out = leavingBytes();
        send();
        mouseOn = false;
        if (restore.haveSettings) tcsetattr(kInputFd, TCSADRAIN, &restore.settings);
    }
};

TerminalConsole::TerminalConsole() : state_(std::make_unique<State>()) {
    State& st = *state_;
    st.escapeDelay = escapeDelayFrom(std::getenv("ESCDELAY"));
    st.restore.haveSettings = tcgetattr(kInputFd, &st.restore.settings) == 0;
    st.programMode = programSettings(st.restore.settings);
    if (st.restore.haveSettings) tcsetattr(kInputFd, TCSADRAIN, &st.programMode);

    st.lines = st.caps.height > 0 ? st.caps.height : kScreenRows;
    st.columns = st.caps.width > 0 ? st.caps.width : kScreenColumns;

    // Cursor keys in their normal mode: the key parser expects those sequences.
    st.out += st.caps.keypadOff;
    st.out += st.caps.pasteOn;
    st.send();
    st.prepareRestore();
    installTerminalSignalHandlers(st.restore);
    st.active = true;
}

TerminalConsole::~TerminalConsole() { restore(); }

void TerminalConsole::restore() {
    State& st = *state_;
    if (!st.active) return;
    st.active = false;
    removeTerminalSignalHandlers();
    st.leaveProgramMode();
}

InputEvent TerminalConsole::readInput() {
    State& st = *state_;
    for (;;) {
        if (const int signal = requestedEndSignal(); signal != 0) endInOrder(signal);
        // After a stop the terminal was given back (the signal handler sent
        // the restore bytes): it is taken again and drawn anew.
        if (takeContinued()) st.enterProgramMode();
        st.flush(screen);
        if (runWhenShown()) continue;  // what it drew is flushed before a key is taken
        if (!st.bytesWaiting() && !st.fillInput(kIdlePollMs)) {
            // A terminal that hung up is a request to end like SIGHUP: the
            // signal may arrive just after its input ends.
            if (st.inputGone) endInOrder(SIGHUP);
            continue;
        }
        if (st.decoded.empty())
            for (const DecodedInput& item : parseInput(st.source, st.typedText, st.escapeDelay)) st.decoded.push_back(item);
        if (st.decoded.empty()) continue;
        const DecodedInput item = st.decoded.front();
        st.decoded.pop_front();
        // Keys pressed while the screen cannot be seen are dropped, but for
        // the way out the enlarge request names: an end as on a hangup.
        if (st.tooSmall) {
            if (!item.event.isMouse() && quitsEnlargeRequest(item.event.key)) endInOrder(SIGHUP);
            continue;
        }
        if (item.untypeable) {
            tone(kFieldFullBeep);
            continue;
        }
        // Ctrl+L means nothing to the program: as in every full-screen program it
        // draws the whole terminal again from the screen buffer.
        if (!item.event.isMouse() && item.event.key == kRepaintKey) {
            st.painter.forget();
            continue;
        }
        return item.event;
    }
}

void TerminalConsole::tone(const Tone& tone) {
    // The record click has no terminal equivalent, and ringing the bell for
    // every record would be worse than silence.
    if (tone.purpose == TonePurpose::RecordClick) return;
    State& st = *state_;
    st.flush(screen);
    writeAll(kOutputFd, st.caps.beep.empty() ? "\a" : st.caps.beep);
}

void TerminalConsole::progress() {
    if (std::chrono::steady_clock::now() - state_->lastFlush >= kProgressInterval) state_->flush(screen);
}

void TerminalConsole::pauseUntilKey(std::chrono::milliseconds most) {
    State& st = *state_;
    st.flush(screen);
    const auto end = std::chrono::steady_clock::now() + most;
    // A resize or another signal cuts a wait short; the time left is waited again.
    while (!st.bytesWaiting() && !st.inputGone && requestedEndSignal() == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        st.fillInput(static_cast<int>(left.count()));
    }
}

bool TerminalConsole::hasMouse() const { return state_->caps.mouseReports; }

// The terminal draws its own pointer; "shown" means the mouse reports to us,
// so while the program hides it the terminal's own text selection works.
void TerminalConsole::showPointer(bool shown) { state_->mouseWanted = shown && state_->caps.mouseReports; }

void TerminalConsole::runCommandInterpreter(const std::string& banner) {
    State& st = *state_;
    const bool mouseWasOn = st.mouseOn;
    st.leaveProgramMode();

    // The normal screen, cleared, with the banner on its first line.
    std::string text = st.clearScreen();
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

    // The next wait for a key draws the whole screen again, once the caller
    // has redrawn it: flushing here would first bring back the banner screen.
    st.enterProgramMode();
    st.mouseWanted = st.mouseWanted || mouseWasOn;
}

}  // namespace quorva
