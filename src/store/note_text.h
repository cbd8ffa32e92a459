#pragma once
// The note of the current card as the note editor holds it.

#include <optional>

#include "store/note_block.h"

namespace quorva {

struct NoteText {
    NoteLines noteLines{};  // 1..25 used
    int noteCount = 0;
    // The number (1-based, in the notes file) of the note the note window has
    // open, while it is open: noteLines then holds its text as typed so far,
    // the line being edited included.
    std::optional<int> noteInEditor;
};

}  // namespace quorva
