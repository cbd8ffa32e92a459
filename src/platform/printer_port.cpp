#include "platform/printer_port.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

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

// Waits for the command; true when it exited with status 0.
bool commandSucceeded(int child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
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
        fd_ = ends[1];
        child_ = child;
        return;
    }
    const int fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) fail("cannot open " + target, errno);
    fd_ = fd;
}

void PrinterPort::send(const std::string& target, std::string_view bytes) {
    if (!isOpen()) open(target);
    while (!bytes.empty()) {
        const ssize_t written = writeWithoutSigpipe(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            abandon();
            fail("cannot write to the printer", error);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void PrinterPort::close() {
    if (!isOpen()) return;
    const int fd = fd_;
    const int child = child_;
    fd_ = -1;
    child_ = -1;
    const bool closed = ::close(fd) == 0;
    const int error = errno;
    const bool commandOk = child < 0 || commandSucceeded(child);
    if (!closed) fail("cannot close the printer", error);
    if (!commandOk) throw PrinterError("the printer command failed");
}

void PrinterPort::abandon() noexcept {
    if (fd_ >= 0) ::close(fd_);
    // Closing the pipe lets the command finish; it is reaped so none is left behind.
    if (child_ >= 0) commandSucceeded(child_);
    fd_ = -1;
    child_ = -1;
}

}  // namespace quorva
