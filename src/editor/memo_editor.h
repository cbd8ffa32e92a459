#pragma once
// The memo box of edit mode and its editor.

namespace quorva {

struct DateSource;
struct EditorState;
struct Ui;

void showMemo(Ui& ui, EditorState& editor);
void hideMemo(Ui& ui);
// Edits the four memo lines of editor.editRecord until Esc, Alt+M or F11.
void editMemo(Ui& ui, EditorState& editor, const DateSource& dates);

}  // namespace quorva
