#pragma once
// Acting as another user of the machine, as a hostile neighbour in a shared
// directory would, or as a user without root's privileges: a forked child
// takes on the user id. Only root can do this (the tests run as root in CI);
// elsewhere the tests that need it are skipped.

#include <sys/types.h>

#include <functional>
#include <string>

namespace quorva::testkit {

// User ids the tests take on; they need no entry in /etc/passwd.
inline constexpr uid_t kNeighbour = 4242;  // another user of a shared directory
inline constexpr uid_t kPlainUser = 4243;  // a user running the program, without root's privileges

bool canActAsOtherUsers();

// Runs `action` in a forked child as user and group `uid` and returns what it
// returned (the child's findings, "" for none), or why it could not run.
std::string asUser(uid_t uid, const std::function<std::string()>& action);

// The same for an action that only acts: true when it ran to its end.
bool asUserDo(uid_t uid, const std::function<void()>& action);

}  // namespace quorva::testkit
