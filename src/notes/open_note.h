#pragma once
// Opening the current card's note: found or created, edited, written back.

namespace quorva {

struct NoteContext;

// Finds or creates the current record's note, edits it and writes it back.
void openNote(const NoteContext& n);

}  // namespace quorva
