#pragma once
// The notes file (base.qvn): 1617-byte blocks of 21 lines, linked from records.

#include "store/note_block.h"

namespace quorva {

struct SessionState;

constexpr int kMaxNoteLink = 255;

void openNotesFile(SessionState& s);
// Switches the session to its notes held in memory (read from the notes file
// the first time); false when the notes file cannot be read.
bool holdNotesInMemory(SessionState& s);
// Finds or creates the current record's note, edits it and writes it back.
void openNote(SessionState& s);

}  // namespace quorva
