#pragma once
// The keys carried out on the line being edited, in edit mode and in the memo
// editor alike: Alt+A (accumulate), Alt+D (date), Alt+L and Alt+C (the field
// buffer), Alt+B and Alt+O (the record buffer).

#include <string_view>

#include "editor/copy_buffers.h"

namespace quorva {

struct DateSource;
struct EditorState;
struct Ui;

// The line a cycle edits: line `number` of the card's lines or of its memo.
struct CardLine {
    CardPart part;
    int number;
};

enum class InLineKey {
    None,           // the key is none of them
    Done,           // carried out on the line
    BufferWritten,  // Alt+O: the buffer's lines are in the card and on the screen
};

// Carries out `key` on `line` of editor.editRecord. Alt+B takes the line as
// `asFound`, as the cursor found it.
InLineKey carryOutInLineKey(Ui& ui, EditorState& editor, const DateSource& dates, CardLine line,
                            std::string_view asFound, int key);

}  // namespace quorva
