#include "platform/terminal_signals.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace quorva {

namespace {

constexpr std::array<int, 4> kStopSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// The one piece of global state: a signal handler gets no argument, yet has to
// reach the terminal it must restore. Set while a terminal console is active.
std::atomic<TerminalRestore*> activeRestore{nullptr};

std::size_t crashIndex(int signal) {
    return static_cast<std::size_t>(std::find(kCrashSignals.begin(), kCrashSignals.end(), signal) -
                                    kCrashSignals.begin());
}

void onSignal(int signal) {
    TerminalRestore* restore = activeRestore.exchange(nullptr);
    if (restore != nullptr) restoreTerminalNow(*restore);
    // Then let the signal do what it would have done: end the program (with a
    // core dump for a crash), or reach the handler that was there before us.
    const std::size_t index = crashIndex(signal);
    if (restore != nullptr && index < kCrashSignals.size()) {
        sigaction(signal, &restore->previous[index], nullptr);
    } else {
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        sigemptyset(&standard.sa_mask);
        sigaction(signal, &standard, nullptr);
    }
    raise(signal);
}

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
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
        sigaction(kCrashSignals[i], &action, &restore.previous[i]);
    for (int signal : kStopSignals) sigaction(signal, &action, nullptr);
    activeRestore.store(&restore);
}

void removeTerminalSignalHandlers() {
    TerminalRestore* restore = activeRestore.exchange(nullptr);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
        sigaction(kCrashSignals[i], restore != nullptr ? &restore->previous[i] : &standard, nullptr);
    for (int signal : kStopSignals) sigaction(signal, &standard, nullptr);
}

}  // namespace quorva
