#pragma once
// The main loop between menu mode and edit mode.

namespace quorva {

struct SessionState;

// One pass of the main loop: show the record, run the main menu, act on it.
void mainLoopPass(SessionState& s);
// Runs passes until the program ends (a ProgramEnd is thrown).
[[noreturn]] void mainLoop(SessionState& s);

}  // namespace quorva
