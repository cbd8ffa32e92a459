#pragma once
// Helpers for scenario tests: a session on the headless console inside a
// scratch directory of its own, and small builders for cards and files.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/headless_console.h"
#include "platform/key_codes.h"
#include "screen_script.h"
#include "shell/session_state.h"

namespace quorva::testkit {

// A scratch directory that becomes the current directory for its lifetime.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

// Limits the size of files this process writes while it lives, so that a
// write past `bytes` fails with EFBIG: a full disk that even root cannot ignore.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long previousSoft_;
    void (*previousHandler_)(int);
};

// A record whose lines are the given texts (missing lines blank, memos blank, link 9).
Record card(std::initializer_list<std::string> lines, std::initializer_list<std::string> memos = {},
            std::uint8_t noteLink = kBlankNoteLink);
// Writes records back to back as a data file.
void writeDataFile(const std::string& name, const std::vector<Record>& records);
std::vector<Record> readDataFile(const std::string& name);
void writeFile(const std::string& name, const std::string& content);
std::string readFile(const std::string& name);

// A session in its own scratch directory on the headless console. The date is
// fixed at 1993-06-06 and the printer writes to "printer.out" in the directory.
class SessionTest : public ::testing::Test {
protected:
    SessionTest();

    // Queues keys; plain text is queued character by character.
    void keys(std::initializer_list<int> codes) { console.pushKeys(codes); }
    void type(const std::string& text) { console.pushText(text); }
    // Queues keys by their names: press({"Esc", "Down", "PgDn"}).
    void press(std::initializer_list<std::string_view> names) { pressKeys(console, names); }
    // Starts the program (start-up, then main loop) and runs it until the key
    // script is used up. Returns true when the program ended instead.
    bool runProgram(const std::string& commandTail = "");
    // Runs more main-loop passes with the keys queued since.
    bool resume();
    // The screen row (1-based) as text.
    std::string row(int r) const { return console.rowText(r - 1); }
    std::string text(int r, int c, int length) const { return console.textAt(r, c, length); }
    std::uint8_t attr(int r, int c) const { return console.attrAt(r, c); }
    // A region of the screen as the user sees it (see screenText and screenColours).
    std::string screen(int top, int bottom, int left = 1, int right = kScreenColumns) const {
        return screenText(console.screen, top, bottom, left, right);
    }
    std::string colours(int top, int bottom, int left, int right, const ColourLegend& legend) const {
        return screenColours(console.screen, top, bottom, left, right, legend);
    }
    std::string printerBytes() const;

    ScratchDirectory dir;
    HeadlessConsole console;
    SessionState s;
};

}  // namespace quorva::testkit
