#pragma once
// Whether the terminal can host a full-screen program at all.

namespace quorva {

// Throws std::runtime_error naming the type when TERM describes a terminal
// that cannot place the cursor ("dumb", the hardcopy types). Asked of
// terminfo before curses starts, so such a terminal is left as it was. An
// unknown type passes: curses reports it when it starts.
void refuseUnsuitableTerminal(int outputFd);

}  // namespace quorva
