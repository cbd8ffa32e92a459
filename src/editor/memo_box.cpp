// The memo box beside the record: its four lines, or the mode labels where it is hidden.
#include "editor/memo_box.h"

#include <string>

#include "editor/editor_state.h"
#include "window/screen_helpers.h"
#include "window/ui.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"

namespace quorva {

void printModeLabels(Ui& ui) {
    colourNormal(ui);
    printAt(ui, 14, 74, "MENU ");
    printAt(ui, 15, 69, "[F5]\xF9NOTE");
}

void showMemo(Ui& ui, EditorState& editor) {
    // The help window covers the memo box.
    if (editor.helpVisible) {
        closeWindow(ui, windowNumber::Help);
        raisedBox(ui, 8, 2, 4, kMemoWidth);
        editor.helpVisible = false;
    }
    colourNormal(ui);
    for (int m = 1; m <= kMemoLines; ++m) printAt(ui, 8 + m, 3, editor.editRecord.memo(m));
}

void hideMemo(Ui& ui) {
    setColour(ui, 0, 3);
    const std::string spaces(kMemoWidth + 2, ' ');
    for (int row = 8; row <= 13; ++row) printAt(ui, row, 2, spaces);
    printModeLabels(ui);
}

}  // namespace quorva
