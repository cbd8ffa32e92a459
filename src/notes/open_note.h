#pragma once
// Opening the current card's note: found or created, edited, written back.

namespace quorva {

struct SessionState;

// Finds or creates the current record's note, edits it and writes it back.
void openNote(SessionState& s);

}  // namespace quorva
