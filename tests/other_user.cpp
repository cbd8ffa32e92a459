/*
 * Runs a test action under another user and group id in a forked child and carries the action's
 * string result back to the parent through a pipe; asUserDo wraps actions that return nothing.
 */
#include "other_user.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace quorva::testkit {

bool canActAsOtherUsers() { return ::geteuid() == 0; }

std::string asUser(uid_t uid, const std::function<std::string()>& action) {
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe";
    // Flushing before fork keeps buffered stdio output from being written by both processes.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::close(channel[0]);
        std::string found;
        // Supplementary groups and the group id are set before setuid, since after setuid the
        // child could no longer change them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) {
            found = "cannot become user " + std::to_string(uid);
        } else {
            try {
                found = action();
            } catch (...) {
                found = "the action threw";
            }
        }
        // Loops because a pipe write may take only part of the string.
        for (std::size_t done = 0; done < found.size();) {
            const ssize_t n = ::write(channel[1], found.data() + done, found.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);  // no exit handlers: the child shares the parent's
    }
    ::close(channel[1]);
    std::string found;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) found.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that crashed or exited non-zero yields a reason, not its partial output.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child did not end normally";
    return found;
}

bool asUserDo(uid_t uid, const std::function<void()>& action) {
    return asUser(uid, [&] {
               action();
               return std::string("done");
           }) == "done";
}

}  // namespace quorva::testkit
