#pragma once
// Putting the terminal back when the program is stopped by a signal: on
// SIGTERM, SIGHUP, SIGINT and SIGQUIT, and after a crash (SIGSEGV, SIGABRT,
// SIGBUS, SIGFPE, SIGILL), before the signal takes its ordinary course.

#include <signal.h>
#include <termios.h>

#include <array>
#include <cstddef>
#include <string_view>

namespace quorva {

// Everything a signal handler needs, prepared in advance: it may only make
// async-signal-safe calls, so the bytes to send are ready-made.
struct TerminalRestore {
    int fd = -1;
    bool haveSettings = false;
    termios settings{};                // the terminal's settings as found
    std::array<char, 512> bytes{};     // undo mouse reporting, cursor shape, colours, alternate screen
    std::size_t length = 0;
    std::array<struct sigaction, 10> previous{};  // crash handlers in place before ours (sanitizers)

    void setBytes(std::string_view text);
};

// Sends the bytes and puts the settings back. Async-signal-safe.
void restoreTerminalNow(const TerminalRestore& restore);

// Installs the handlers; `restore` must live until removeTerminalSignalHandlers().
void installTerminalSignalHandlers(TerminalRestore& restore);
void removeTerminalSignalHandlers();

}  // namespace quorva
