#pragma once
// A program running in a private tmux server (80 x 25, escape-time 0), driven
// with send-keys and read back with capture-pane. The server is killed when
// the session object goes.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quorva::e2e {

// A colour given as RGB: kRgbColour | 0xRRGGBB.
constexpr int kRgbColour = 1 << 24;

// One screen cell as tmux shows it: the character (UTF-8) and its colours as
// ANSI or 256-colour palette numbers (-1 the terminal's default; RGB values
// marked with kRgbColour), bold, blink and reverse video.
struct CapturedCell {
    std::string text = " ";
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
};
using CapturedScreen = std::vector<std::vector<CapturedCell>>;

// Reads the output of `capture-pane -p -e` into cells. The colour state runs
// on from one line to the next, as tmux writes it.
CapturedScreen parseCapture(const std::string& capture);

class TmuxSession {
public:
    // Starts `command` through /bin/sh in a new pane with TERM=`term`.
    TmuxSession(const std::string& command, const std::string& term, const std::string& workingDirectory = "");
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // send-keys with each argument as one key name.
    void sendKeys(const std::vector<std::string>& keys);
    // send-keys -l: the text typed literally.
    void typeLiteral(const std::string& text);
    // The pane as text, one string per row.
    std::vector<std::string> rows();
    CapturedScreen cells();
    // Any other tmux command on this server.
    std::string command(const std::string& arguments) { return tmux(arguments); }
    // A tmux format evaluated for the pane, e.g. "#{alternate_on}".
    std::string display(const std::string& format);

    // Polls the pane until `accept` holds for its rows; false after `timeout`.
    bool waitFor(const std::function<bool(const std::vector<std::string>&)>& accept,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Polls until some row contains `text`.
    bool waitForText(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Polls until no row contains `text`.
    bool waitForTextGone(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The last rows captured (for failure messages).
    std::string lastScreen() const;

private:
    std::string tmux(const std::string& arguments);
    std::string socket_;
    std::vector<std::string> last_;
};

// Quotes `text` for /bin/sh.
std::string shellQuote(const std::string& text);
// True when tmux can be run here.
bool tmuxAvailable();

// A test that runs one tmux session in a scratch directory of its own,
// removed afterwards; skipped where tmux is not installed.
class TmuxTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string directory;
    std::unique_ptr<TmuxSession> session;
};
// Runs a shell command and returns its standard output.
std::string runCommand(const std::string& command);

}  // namespace quorva::e2e
