#pragma once
// F6: the command interpreter.

namespace quorva {

struct SessionState;

// Runs the command interpreter, then draws the whole screen again.
void commandShell(SessionState& s);

}  // namespace quorva
