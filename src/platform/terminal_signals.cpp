#include "platform/terminal_signals.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <cstring>

namespace quorva {

namespace {

// Signals whose default ends the program: the terminal is restored, then the
// signal takes its ordinary course.
constexpr std::array<int, 13> kEndingSignals = {SIGINT,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM,
                                                SIGXFSZ, SIGXCPU, SIGVTALRM, SIGPROF, SIGPIPE,
                                                SIGIO,   SIGPWR,  SIGSTKFLT};
// Crash signals: the handler in place before ours (a sanitizer's) runs afterwards.
constexpr std::array<int, 7> kCrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP};
// Signals that ask for an orderly end.
constexpr std::array<int, 2> kRequestSignals = {SIGHUP, SIGTERM};

// The file-local state the handlers share with the program: a handler gets no
// argument, yet has to reach the terminal it must restore.
std::atomic<TerminalRestore*> activeRestore{nullptr};
volatile sig_atomic_t endRequest = 0;
volatile sig_atomic_t endRequestHeeded = 0;
volatile sig_atomic_t continued = 0;
// When the first request came, on the monotonic clock (seconds).
volatile sig_atomic_t endRequestedAt = 0;
// A request repeated this long after one the program has not got to means
// the program is stuck elsewhere.
constexpr int kEndPatienceSeconds = 3;

int monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);  // async-signal-safe
    return static_cast<int>(now.tv_sec);
}

std::size_t crashIndex(int signal) {
    return static_cast<std::size_t>(std::find(kCrashSignals.begin(), kCrashSignals.end(), signal) -
                                    kCrashSignals.begin());
}

void setHandler(int signal, void (*handler)(int), struct sigaction* previous = nullptr) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, previous);
}

// Delivers `signal` now, from inside its own handler (where it is blocked).
void raiseAgain(int signal) {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
}

void restoreAndEnd(int signal) {
    TerminalRestore* restore = activeRestore.exchange(nullptr);
    if (restore != nullptr) restoreTerminalNow(*restore);
    // Then let the signal do what it would have done: end the program (with a
    // core dump for a crash), or reach the handler that was there before us.
    const std::size_t index = crashIndex(signal);
    if (restore != nullptr && index < kCrashSignals.size())
        sigaction(signal, &restore->previous[index], nullptr);
    else
        setHandler(signal, SIG_DFL);
    raiseAgain(signal);
}

void onEndRequest(int signal) {
    if (endRequest == 0) {
        endRequestedAt = monotonicSeconds();
        endRequest = signal;
        return;
    }
    // Asked again long after, and the program has not got to it: it is stuck.
    if (endRequestHeeded == 0 && monotonicSeconds() - endRequestedAt >= kEndPatienceSeconds) restoreAndEnd(signal);
}

void onStop(int signal) {
    const int savedErrno = errno;
    TerminalRestore* restore = activeRestore.load();
    if (restore != nullptr) restoreTerminalNow(*restore);
    setHandler(signal, SIG_DFL);
    raiseAgain(signal);  // stops here until SIGCONT
    setHandler(signal, onStop);
    continued = 1;
    errno = savedErrno;
}

void onContinue(int) { continued = 1; }

// A resize interrupts the wait for keys, so the screen is fitted at once.
void onResize(int) {}

}  // namespace

void TerminalRestore::setBytes(std::string_view text) {
    length = std::min(text.size(), bytes.size());
    std::memcpy(bytes.data(), text.data(), length);
}

void restoreTerminalNow(const TerminalRestore& restore) {
    if (restore.fd < 0) return;
    std::size_t done = 0;
    while (done < restore.length) {
        ssize_t written = write(restore.fd, restore.bytes.data() + done, restore.length - done);
        if (written <= 0) break;
        done += static_cast<std::size_t>(written);
    }
    if (restore.haveSettings) tcsetattr(restore.fd, TCSADRAIN, &restore.settings);
}

void installTerminalSignalHandlers(TerminalRestore& restore) {
    endRequest = 0;
    endRequestHeeded = 0;
    continued = 0;
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
        setHandler(kCrashSignals[i], restoreAndEnd, &restore.previous[i]);
    for (int signal : kEndingSignals) setHandler(signal, restoreAndEnd);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) setHandler(signal, restoreAndEnd);
    for (int signal : kRequestSignals) setHandler(signal, onEndRequest);
    setHandler(SIGTSTP, onStop);
    setHandler(SIGCONT, onContinue);
    setHandler(SIGWINCH, onResize);
    activeRestore.store(&restore);
}

void removeTerminalSignalHandlers() {
    TerminalRestore* restore = activeRestore.exchange(nullptr);
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
        if (restore != nullptr)
            sigaction(kCrashSignals[i], &restore->previous[i], nullptr);
        else
            setHandler(kCrashSignals[i], SIG_DFL);
    }
    for (int signal : kEndingSignals) setHandler(signal, SIG_DFL);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) setHandler(signal, SIG_DFL);
    // A program ending in order lets further requests pass to its end, so that
    // a repeated hang-up cannot cut off its giving back the terminal.
    for (int signal : kRequestSignals) setHandler(signal, endRequestHeeded != 0 ? SIG_IGN : SIG_DFL);
    setHandler(SIGTSTP, SIG_DFL);
    setHandler(SIGCONT, SIG_DFL);
    setHandler(SIGWINCH, SIG_DFL);
}

int requestedEndSignal() { return endRequest; }

void heedEndRequests() { endRequestHeeded = 1; }

bool takeContinued() {
    if (continued == 0) return false;
    continued = 0;
    return true;
}

}  // namespace quorva
