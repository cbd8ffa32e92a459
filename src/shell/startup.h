#pragma once
// Start-up and the orderly end of the program.

#include <string>

namespace quorva {

struct SessionState;
class PendingSyncs;

// Everything before the first pass of the main loop; `commandTail` is the
// command line after the program name (the optional menu colour number).
void startUp(SessionState& s, const std::string& commandTail);
// The menu colour a command tail asks for (23 when it names none).
int menuColourFromCommandLine(const std::string& commandTail);
// Closes everything, clears the screen in light grey on black and ends.
[[noreturn]] void exitProgram(SessionState& s);

}  // namespace quorva
