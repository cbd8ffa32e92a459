#pragma once
// The note of the current card as the note editor holds it.

#include "store/note_block.h"

namespace quorva {

struct NoteText {
    NoteLines noteLines{};  // 1..25 used
    int noteCount = 0;
};

}  // namespace quorva
