#pragma once
// The end of the program when it was asked to end (SIGHUP, SIGTERM, or a
// terminal that hung up): unsaved cards are kept in a recovery file first.

namespace quorva {

struct SessionState;

// Writes the recovery file when there are unsaved changes, then ends the
// program with status 128 + `signal`, as a shell reports a program the signal
// ended. When no recovery file can be written beside the card file, the cards
// go to the program's state folder if they can, and the program ends with
// status 1 and a message saying where they are, or that they are lost.
[[noreturn]] void endOnRequest(SessionState& s, int signal);

}  // namespace quorva
