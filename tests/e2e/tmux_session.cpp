/*
 * Runs a command inside a tmux server on a private socket, in a detached 80x25 session named e2e,
 * and lets tests send keys and read the pane back, either as plain rows or as cells carrying their
 * SGR attributes. The TmuxSession constructor starts the server. waitFor and its text helpers poll
 * rows(), which also keeps the latest screen for lastScreen(). The destructor kills the server and
 * waits for the pane's processes to finish. TmuxTest makes a scratch directory in SetUp, and
 * TearDown destroys the session before removing that directory.
 */
#include "tmux_session.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace quorva::e2e {

// Wraps text in single quotes and turns each embedded quote into '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s'.
std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char ch : text) {
        if (ch == '\'') quoted += "'\\''";
        else quoted += ch;
    }
    return quoted + "'";
}

// Returns everything the command writes to stdout, read until end of file; the exit status from
// pclose is dropped and stderr is not captured.
std::string runCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run: " + command);
    std::array<char, 4096> buffer{};
    std::size_t count;
    while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), count);
    pclose(pipe);
    return output;
}

bool tmuxAvailable() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

namespace {

// The process id plus a per-process counter keeps parallel test processes, and successive sessions
// within one process, on separate tmux servers.
std::string uniqueSocketName() {
    static std::atomic<int> counter{0};
    return "quorva-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline strips each newline, keeps a last line that has no newline, and yields nothing for
    // empty text.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Length of the UTF-8 character starting with `lead`.
std::size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    // A stray continuation byte (0x80–0xBF) counts as one byte, so the parser still moves forward.
    return 1;
}

// Applies codes in order to the running state; bright codes 90–97 and 100–107 map to 8–15, so
// 1;97;104 gives bold, foreground 15, background 12.
void applySgr(const std::vector<int>& codes, CapturedCell& state) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int code = codes[i];
        if (code == 0) state = CapturedCell{};
        else if (code == 1) state.bold = true;
        else if (code == 22) state.bold = false;
        else if (code == 5) state.blink = true;
        else if (code == 25) state.blink = false;
        else if (code == 7) state.reverse = true;
        else if (code == 27) state.reverse = false;
        else if (code >= 30 && code <= 37) state.foreground = code - 30;
        else if (code == 39) state.foreground = -1;
        else if (code >= 40 && code <= 47) state.background = code - 40;
        else if (code == 49) state.background = -1;
        else if (code >= 90 && code <= 97) state.foreground = code - 90 + 8;
        else if (code >= 100 && code <= 107) state.background = code - 100 + 8;
        else if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
            (code == 38 ? state.foreground : state.background) = codes[i + 2];
            // Skips the 5 and the palette index that were just used.
            i += 2;
        } else if ((code == 38 || code == 48) && i + 4 < codes.size() && codes[i + 1] == 2) {
            (code == 38 ? state.foreground : state.background) =
                kRgbColour | codes[i + 2] << 16 | codes[i + 3] << 8 | codes[i + 4];
            // Skips the 2 and the red, green and blue values, which were packed under kRgbColour.
            i += 4;
        }
    }
}

}  // namespace

// Newlines start a new row, CSI sequences are consumed without producing cells, and every other
// character becomes a cell stamped with the current attributes.
CapturedScreen parseCapture(const std::string& capture) {
    CapturedScreen screen(1);
    CapturedCell state;
    for (std::size_t i = 0; i < capture.size();) {
        const unsigned char ch = static_cast<unsigned char>(capture[i]);
        if (ch == '\n') {
            screen.emplace_back();
            ++i;
        } else if (ch == 0x1b && i + 1 < capture.size() && capture[i + 1] == '[') {
            // A CSI ends at its first letter; an unterminated sequence stops the parse and keeps
            // the cells read so far.
            std::size_t end = capture.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", i + 2);
            if (end == std::string::npos) break;
            if (capture[end] == 'm') {
                // Starting with one 0 makes a bare ESC[m a reset; ';' and ':' both begin a new
                // code, so 38:5:208 becomes {38,5,208}.
                std::vector<int> codes{0};
                for (std::size_t j = i + 2; j < end; ++j) {
                    if (capture[j] == ';' || capture[j] == ':') codes.push_back(0);
                    else if (capture[j] >= '0' && capture[j] <= '9') codes.back() = codes.back() * 10 + (capture[j] - '0');
                }
                applySgr(codes, state);
            }
            i = end + 1;
        } else {
            CapturedCell cell = state;
            cell.text = capture.substr(i, utf8Length(ch));
            screen.back().push_back(cell);
            i += cell.text.size();
        }
    }
    // A trailing newline leaves an empty last row, which is removed.
    if (!screen.empty() && screen.back().empty()) screen.pop_back();
    return screen;
}

TmuxSession::TmuxSession(const std::string& command, const std::string& term, const std::string& workingDirectory)
    : socket_(uniqueSocketName()) {
    // The colours depend on the terminal type alone, whatever the test's own terminal is.
    std::string environment = "-u COLORTERM -u QUORVA_PALETTE TERM=" + term + " LANG=C.UTF-8 LC_ALL= ";
    // env unsets COLORTERM and QUORVA_PALETTE and sets TERM and the locale before sh runs the
    // test's command.
    std::string inner = "exec env " + environment + "/bin/sh -c " + shellQuote(command);
    // An empty configuration file keeps the user's settings out; escape-time 0
    // passes a lone Esc on at once.
    std::string arguments =
        "-f /dev/null start-server \\; set-option -g escape-time 0 \\; set-option -g status off"
        " \\; new-session -d -x 80 -y 25 -s e2e";
    // -c makes the pane start in the scratch directory.
    if (!workingDirectory.empty()) arguments += " -c " + shellQuote(workingDirectory);
    arguments += " " + shellQuote(inner);
    tmux(arguments);
}

namespace {

// True while some process belongs to session `sid` (its fields after the
// command name in /proc/PID/stat: state, parent, group, session).
bool sessionHasProcesses(long sid) {
    std::error_code error;
    // The error_code overload keeps an unreadable /proc from throwing; a process that exits
    // mid-scan fails the getline and is skipped.
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        if (!std::getline(stat, text)) continue;
        // The command name sits in parentheses and may itself contain spaces or ')', so parsing
        // starts after the last ')'.
        const std::size_t end = text.rfind(')');
        if (end == std::string::npos) continue;
        std::istringstream fields(text.substr(end + 1));
        std::string state;
        long parent = 0, group = 0, session = 0;
        // Zombies have already exited, so they do not count.
        if (fields >> state >> parent >> group >> session && session == sid && state != "Z") return true;
    }
    return false;
}

}  // namespace

TmuxSession::~TmuxSession() {
    // The pane pid must be read before kill-server, since afterwards no server is left to answer;
    // the pane process leads its own session, so its pid doubles as the session id.
    const long pane = std::atol(display("#{pane_pid}").c_str());
    tmux("kill-server");
    // The hangup lets the program finish its own ending (a save, its lock file
    // removed): wait for it, so the scratch directory goes after the program.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A pid of 0 from a failed read skips the wait; otherwise this polls every 10 ms for at most
    // 10 seconds.
    while (pane > 0 && sessionHasProcesses(pane) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

std::string TmuxSession::tmux(const std::string& arguments) {
    // stderr is discarded, so a failing tmux command simply returns empty output.
    return runCommand("tmux -L " + socket_ + " " + arguments + " 2>/dev/null");
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys) {
    std::string arguments = "send-keys -t e2e";
    // Each key is quoted on its own, and tmux reads names such as F10 or C-l as keys.
    for (const std::string& key : keys) arguments += " " + shellQuote(key);
    tmux(arguments);
}

// -l sends the characters as typed instead of looking them up as key names.
void TmuxSession::typeLiteral(const std::string& text) { tmux("send-keys -t e2e -l " + shellQuote(text)); }

std::vector<std::string> TmuxSession::rows() {
    last_ = splitLines(tmux("capture-pane -p -t e2e"));
    return last_;
}

// -e keeps the escape sequences and -N keeps trailing spaces, so each cell of a row shows up;
// unlike rows(), this leaves last_ untouched.
CapturedScreen TmuxSession::cells() { return parseCapture(tmux("capture-pane -p -e -N -t e2e")); }

std::string TmuxSession::display(const std::string& format) {
    std::string value = tmux("display-message -p -t e2e " + shellQuote(format));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

bool TmuxSession::waitFor(const std::function<bool(const std::vector<std::string>&)>& accept,
                          std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The screen is checked at least once even with a zero timeout, and the final check can
        // fall up to one 15 ms sleep past the deadline.
        if (accept(rows())) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
}

namespace {

bool anyRowContains(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

bool TmuxSession::waitForTextGone(const std::string& text, std::chrono::milliseconds timeout) {
    return waitFor([&](const std::vector<std::string>& lines) { return !anyRowContains(lines, text); }, timeout);
}

bool TmuxSession::waitForText(const std::string& text, std::chrono::milliseconds timeout) {
    return waitFor([&](const std::vector<std::string>& lines) { return anyRowContains(lines, text); }, timeout);
}

std::string TmuxSession::lastScreen() const {
    std::string text;
    // Holds the screen from the latest rows() call, including those that waitFor makes.
    for (const std::string& line : last_) text += line + "\n";
    return text;
}

void TmuxTest::SetUp() {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    char pattern[] = "/tmp/quorva-e2e-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, giving each test its own directory.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
}

void TmuxTest::TearDown() {
    // The session goes first, so its destructor waits for the program to finish before the
    // directory is removed.
    session.reset();
    if (!directory.empty()) std::filesystem::remove_all(directory);
}

}  // namespace quorva::e2e
