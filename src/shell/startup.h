#pragma once
// Start-up, the main loop and the orderly end of the program.

#include <string>

namespace quorva {

struct SessionState;

// Everything before the first pass of the main loop; `commandTail` is the
// command line after the program name (the optional menu colour number).
void startUp(SessionState& s, const std::string& commandTail);
// The menu colour a command tail asks for (23 when it names none).
int menuColourFromCommandLine(const std::string& commandTail);
// Reloads the data file and redraws the screen when the file or directory changed.
void reopenIfChanged(SessionState& s);
// One pass of the main loop: show the record, run the main menu, act on it.
void mainLoopPass(SessionState& s);
// Runs passes until the program ends (a ProgramEnd is thrown).
[[noreturn]] void mainLoop(SessionState& s);
// Closes everything, clears the screen in light grey on black and ends.
[[noreturn]] void exitProgram(SessionState& s);

}  // namespace quorva
