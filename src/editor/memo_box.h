#pragma once
// The memo box beside the record.

namespace quorva {

struct EditorState;
struct Ui;

void showMemo(Ui& ui, EditorState& editor);
// Clears the box and shows the mode labels in its place.
void hideMemo(Ui& ui);
// The mode labels beside the memo box ("MENU", "[F5] NOTE").
void printModeLabels(Ui& ui);

}  // namespace quorva
