#pragma once
// Drawing the line editor from its state: the field on its row, the column
// number, and the text cursor with the shape of the typing mode.

#include <string_view>

#include "editor/line_step.h"

namespace quorva {

struct TypingMode;
struct Ui;

// The field as the editor waits for a key: its text, the column number (on
// row 8 for a card, below the note window for a note line) and the visible
// cursor in it. A full note line waiting to carry its last word shows the
// cursor at the start of the line below.
void drawLine(Ui& ui, const LineField& field, std::string_view text, const LineState& state, int cursorBottomLine);
// The field as an edit leaves it: the text when the last key changed it (the
// cursor hidden, as typing leaves it), and on a card the cursor's overwrite
// shape again.
void drawEditedLine(Ui& ui, const LineField& field, std::string_view text, bool changed, int cursorBottomLine);

}  // namespace quorva
