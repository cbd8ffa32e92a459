#pragma once

namespace quorva {

struct SessionState;

// Prints the open note (s.noteLines) with its record's lines and memos.
void printNote(SessionState& s);

}  // namespace quorva
