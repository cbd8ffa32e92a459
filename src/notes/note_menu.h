#pragma once
// The Note Menu of the note window: back to the records, or print the note.

namespace quorva {

struct NoteContext;

// What the note window does after its menu.
enum class AfterNoteMenu { CloseNote, GoOnEditing };

AfterNoteMenu noteMenu(const NoteContext& n);

}  // namespace quorva
