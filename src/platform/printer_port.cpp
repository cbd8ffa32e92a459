#include "platform/printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <optional>

extern char** environ;

namespace quorva {

namespace {

[[noreturn]] void fail(const std::string& what, int error) {
    throw PrinterError(what + ": " + std::strerror(error));
}

// A write to a pipe whose reader is gone must come back as EPIPE, not kill the
// program: SIGPIPE is blocked for the write and a signal it raised is taken back.
ssize_t writeWithoutSigpipe(int fd, const char* data, std::size_t size) {
    sigset_t pipeOnly, previous, pending;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
    const ssize_t written = ::write(fd, data, size);
    const int error = errno;
    // A write cut short by the reader leaving returns its partial count but
    // still raises the signal, so look for it whatever the result.
    sigpending(&pending);
    if (!alreadyPending && sigismember(&pending, SIGPIPE) == 1) {
        const timespec noWait{0, 0};
        while (sigtimedwait(&pipeOnly, nullptr, &noWait) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return written;
}

using Clock = std::chrono::steady_clock;

int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1000));
}

// Waits at most until `deadline` for the command to end; its wait status, or
// nothing while it is still running.
std::optional<int> waitUntil(pid_t child, Clock::time_point deadline) {
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) return status;
        if (done < 0 && errno != EINTR) return -1;  // not ours to wait for: a failure, never killed
        if (Clock::now() >= deadline) return std::nullopt;
        const timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}

// Ends the command and everything it started (its own process group) and reaps it.
int endCommand(pid_t child) {
    if (kill(-child, SIGKILL) != 0) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

}  // namespace

void PrinterPort::open(const std::string& target) {
    if (!target.empty() && target.front() == '|') {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) fail("cannot make a pipe", errno);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
        // The command's output must never reach the program's screen.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        // A group of its own, so that a stalled command can be ended with
        // whatever it started (a pipeline, a spooler's helpers).
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes,
                                 POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
        const std::string command = target.substr(1);
        char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(command.c_str()),
                        nullptr};
        pid_t child = -1;
        const int error = posix_spawn(&child, "/bin/sh", &actions, &attributes, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ::close(ends[0]);
        if (error != 0) {
            ::close(ends[1]);
            fail("cannot start " + command, error);
        }
        // Non-blocking, so that a command that stops reading cannot hold the program.
        fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
        fd_ = ends[1];
        child_ = child;
        return;
    }
    // Non-blocking as well: a device that stops taking bytes reports EAGAIN
    // and the wait for it is bounded.
    const int fd =
        ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) fail("cannot open " + target, errno);
    fd_ = fd;
}

void PrinterPort::send(const std::string& target, std::string_view bytes) {
    if (!isOpen()) open(target);
    // The time allowed runs from the last byte the printer took.
    Clock::time_point deadline = Clock::now() + stallTimeout;
    while (!bytes.empty()) {
        const ssize_t written = writeWithoutSigpipe(fd_, bytes.data(), bytes.size());
        if (written >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            deadline = Clock::now() + stallTimeout;
            continue;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (Clock::now() >= deadline) {
                release(std::chrono::milliseconds(0));
                throw PrinterError("the printer stopped taking data");
            }
            pollfd watch{fd_, POLLOUT, 0};
            poll(&watch, 1, millisecondsUntil(deadline));
            continue;
        }
        const int error = errno;
        abandon();
        fail("cannot write to the printer", error);
    }
}

void PrinterPort::close() {
    if (!isOpen()) return;
    if (child_ >= 0 && !drained()) {
        release(std::chrono::milliseconds(0));
        throw PrinterError("the printer stopped taking data");
    }
    const int fd = fd_;
    fd_ = -1;
    const bool closed = ::close(fd) == 0;
    const int error = errno;
    const bool commandOk = release(stallTimeout);
    if (!closed) fail("cannot close the printer", error);
    if (!commandOk) throw PrinterError("the printer command failed or did not finish");
}

bool PrinterPort::drained() const {
    // The pipe still holds what the command has not read; while it keeps
    // reading, however slowly, the job has not stalled.
    Clock::time_point deadline = Clock::now() + stallTimeout;
    int left = 0;
    while (ioctl(fd_, FIONREAD, &left) == 0 && left > 0) {
        // A command that has closed its end will never read the rest; its exit
        // status tells the outcome.
        pollfd watch{fd_, POLLOUT, 0};
        if (poll(&watch, 1, 0) > 0 && (watch.revents & POLLERR) != 0) return true;
        int before = left;
        const timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
        if (ioctl(fd_, FIONREAD, &left) != 0) break;
        if (left < before) deadline = Clock::now() + stallTimeout;
        else if (Clock::now() >= deadline) return false;
    }
    return true;
}

void PrinterPort::abandon() noexcept {
    // Closing the pipe lets the command finish; it is reaped so none is left behind.
    release(stallTimeout);
}

bool PrinterPort::release(std::chrono::milliseconds grace) noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    const pid_t child = child_;
    child_ = -1;
    if (child < 0) return true;
    std::optional<int> status = waitUntil(child, Clock::now() + grace);
    if (!status) {
        endCommand(child);
        return false;
    }
    return WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

}  // namespace quorva
