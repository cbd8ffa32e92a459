#pragma once
// The Note Menu of the note window: back to the records, or print the note.

namespace quorva {

struct NoteContext;

void noteMenu(const NoteContext& n);

}  // namespace quorva
