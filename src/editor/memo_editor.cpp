// The memo box beside the record and the small editor for its four lines.
#include "editor/memo_editor.h"

#include <string>

#include "editor/copy_buffers.h"
#include "editor/line_editor.h"
#include "editor/line_value.h"
#include "platform/key_codes.h"
#include "shell/session_state.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"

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

void printModeLabels(SessionState& s) {
    colourNormal(s);
    printAt(s, 14, 74, "MENU ");
    printAt(s, 15, 69, "[F5]\xF9NOTE");
}

}  // namespace

void showMemo(SessionState& s) {
    // The help window covers the memo box.
    if (s.helpVisible) {
        closeWindow(s, windowNumber::Help);
        raisedBox(s, 8, 2, 4, kMemoWidth);
        s.helpVisible = false;
    }
    colourNormal(s);
    for (int m = 1; m <= kMemoLines; ++m) printAt(s, 8 + m, 3, s.editRecord.memo(m));
}

void hideMemo(SessionState& s) {
    setColour(s, 0, 3);
    const std::string spaces(kMemoWidth + 2, ' ');
    for (int row = 8; row <= 13; ++row) printAt(s, row, 2, spaces);
    printModeLabels(s);
}

void editMemo(SessionState& s) {
    const std::string savedLine = s.editLine;
    showMemo(s);
    colourNormal(s);
    printAt(s, 14, 74, "EDIT");
    printAt(s, 15, 69, std::string(10, ' '));

    int m = 1;
    for (;;) {
        s.editLine = std::string(s.editRecord.memo(m));
        setColour(s, 15, 0);
        locate(s, 8 + m, 3);
        showCursor(s, false);
        try {
            do {
                editWorkingLine(s, 3, 22);
            } while (!isMemoKey(s.lastKey));
        } catch (const TerminationRequest&) {
            s.editRecord.setMemo(m, s.editLine);  // the memo line being typed goes with the card
            throw;
        }

        bool outputBufferUsed = false;
        switch (s.lastKey) {
            // A memo line can hold a sum as well as a record line can.
            case keys::AltEquals: lineValue(s); break;
            case keys::AltA: accumulate(s, kMemoWidth); break;
            case keys::AltD: insertDate(s); break;
            case keys::AltL: markLine(s); break;
            case keys::AltC: copyLine(s); break;
            case keys::AltB: bufferRecord(s, true); break;
            case keys::AltO:
                outputBuffer(s, true);
                outputBufferUsed = true;
                break;
            default: break;
        }
        colourNormal(s);
        if (outputBufferUsed) {
            s.editColumn = 1;
            m = 1;
            continue;
        }
        s.editRecord.setMemo(m, s.editLine);
        printAt(s, 8 + m, 3, kBlankMemo);
        printAt(s, 8 + m, 3, s.editRecord.memo(m));

        const int key = s.lastKey;
        if (key == keys::Esc || key == keys::AltM || key == keys::F11) break;
        if (key == keys::CtrlY)
            s.editRecord.setMemo(m, kBlankMemo);
        else if (key == keys::Up && m > 1)
            --m;
        else
            m = m % kMemoLines + 1;
    }

    s.editLine = savedLine;
    s.lastKey = keys::AltC;  // keeps the record-line cycle on its line
    if (!s.memoVisible) hideMemo(s);
    printModeLabels(s);
    s.editColumn = 1;
}

}  // namespace quorva
