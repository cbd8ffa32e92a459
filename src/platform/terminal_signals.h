#pragma once
// Putting the terminal back when the program is stopped by a signal. Every
// signal whose default ends the program restores the terminal first; SIGHUP
// and SIGTERM only ask for an end, which the console's key wait reports so the
// program can keep the user's work before it ends. SIGTSTP gives the terminal
// back while the program is stopped; SIGCONT asks for it to be taken again.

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
    std::array<struct sigaction, 7> previous{};  // crash handlers in place before ours (sanitizers)

    void setBytes(std::string_view text);
};

// Sends the bytes and puts the settings back. Async-signal-safe.
void restoreTerminalNow(const TerminalRestore& restore);

// Installs the handlers; `restore` must live until removeTerminalSignalHandlers().
void installTerminalSignalHandlers(TerminalRestore& restore);
void removeTerminalSignalHandlers();

// The SIGHUP or SIGTERM that asked the program to end, or 0. A hang-up often
// comes twice (from the terminal and again from the shell), so a repeat is
// let pass; only one that comes seconds after a request the program has not
// got to ends it at once.
int requestedEndSignal();
// The program is ending in order (keeping unsaved cards): from now on no
// request ends it before it is done.
void heedEndRequests();
// True once after the program was continued (SIGCONT): the terminal has to be
// taken again and the screen drawn anew.
bool takeContinued();

}  // namespace quorva
