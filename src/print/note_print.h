#pragma once

namespace quorva {

struct SessionState;

// Prints the open note (s.noteLines) with its record's lines and memos, on the
// printer laserJob names; the set-up and paper prompt come first from the caller.
void printNote(SessionState& s);
// The four memo lines of editRecord, indented, then three empty lines. Throws PrinterError.
void printMemoLines(SessionState& s);

}  // namespace quorva
