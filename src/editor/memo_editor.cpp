// The memo box beside the record and the small editor for its four lines.
#include "editor/memo_editor.h"

#include <string>

#include "editor/copy_buffers.h"
#include "editor/editor_state.h"
#include "editor/in_line_keys.h"
#include "editor/line_editor.h"
#include "editor/line_value.h"
#include "editor/memo_box.h"
#include "platform/key_codes.h"
#include "window/screen_helpers.h"
#include "window/ui.h"

namespace quorva {

namespace {

const std::string kBlankMemo(kMemoWidth, ' ');

bool isMemoKey(int key) {
    switch (key) {
        case keys::Esc: case keys::CtrlY: case keys::Down: case keys::Up: case keys::AltM:
        case keys::Enter: case keys::F11: case keys::AltA: case keys::AltL: case keys::AltC:
        case keys::AltB: case keys::AltO: case keys::AltD: case keys::AltEquals:
            return true;
        default:
            return false;
    }
}

}  // namespace

void editMemo(Ui& ui, EditorState& editor, const DateSource& dates) {
    showMemo(ui, editor);
    colourNormal(ui);
    printAt(ui, 14, 74, "EDIT");
    printAt(ui, 15, 69, std::string(10, ' '));

    Record& card = editor.editRecord;
    int m = 1;
    for (;;) {
        // Alt+B takes the memo line being edited as the cursor found it.
        const std::string memoAsFound(card.memo(m));
        setColour(ui, 15, 0);
        locate(ui, 8 + m, 3);
        showCursor(ui, false);
        const int key =
            editLineUntil(ui, editor, LineField{8 + m, 3, 22}, card.memoText(m), editor.editColumn, isMemoKey).key;

        // A memo line can hold a sum as well as a record line can.
        if (key == keys::AltEquals) lineValue(ui, editor, card.memo(m));
        const bool outputBufferUsed =
            carryOutInLineKey(ui, editor, dates, {CardPart::Memo, m}, memoAsFound, key) == InLineKey::BufferWritten;
        colourNormal(ui);
        if (outputBufferUsed) {
            editor.editColumn = 1;
            m = 1;
            continue;
        }
        printAt(ui, 8 + m, 3, kBlankMemo);
        printAt(ui, 8 + m, 3, card.memo(m));

        if (key == keys::Esc || key == keys::AltM || key == keys::F11) break;
        if (key == keys::CtrlY)
            card.setMemo(m, kBlankMemo);
        else if (key == keys::Up && m > 1)
            --m;
        else
            m = m % kMemoLines + 1;
    }

    if (!editor.memoVisible) hideMemo(ui);
    printModeLabels(ui);
    editor.editColumn = 1;
}

}  // namespace quorva
