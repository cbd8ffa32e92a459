#pragma once
// The memo editor: the four memo lines of the card being edited.

namespace quorva {

struct DateSource;
struct EditorState;
struct Ui;

// Edits the four memo lines of editor.editRecord until Esc, Alt+M or F11.
void editMemo(Ui& ui, EditorState& editor, const DateSource& dates);

}  // namespace quorva
