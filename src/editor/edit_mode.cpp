// Edit mode: the record-line cycle and the keys that move between lines and records.
#include "editor/edit_mode.h"

#include <string>

#include "editor/copy_buffers.h"
#include "editor/help_window.h"
#include "editor/line_editor.h"
#include "editor/line_value.h"
#include "platform/key_codes.h"
#include "card_screen/record_area.h"
#include "card_screen/screen_frame.h"
#include "shell/session_state.h"
#include "notes/open_note.h"
#include "records/record_commands.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"
#include "editor/memo_editor.h"

namespace quorva {

namespace {

const std::string kBlankLine(kLineWidth, ' ');

// Keys that end the editing of a record line; every other key returned by the
// line editor is dropped and editing goes on.
bool isEditModeKey(int key) {
    switch (key) {
        case keys::Enter: case keys::Down: case keys::Up: case keys::PgDn: case keys::PgUp:
        case keys::CtrlHome: case keys::CtrlEnd: case keys::Esc: case keys::F1: case keys::F5:
        case keys::AltN: case keys::CtrlY: case keys::AltIns: case keys::AltDel: case keys::AltL:
        case keys::AltC: case keys::AltA: case keys::AltV: case keys::AltEquals: case keys::AltB:
        case keys::AltD: case keys::AltM: case keys::F11: case keys::AltO:
            return true;
        default:
            return false;
    }
}

void nextRecord(SessionState& s) {
    storeEditRecord(s);
    ++s.currentRecord;
    recordClick(s);
    ensureCurrentRecord(s);
    clearBlankMarker(s);
}

void previousRecord(SessionState& s) {
    storeEditRecord(s);
    if (s.currentRecord > 1) {
        --s.currentRecord;
        recordClick(s);
    } else {
        alertTone(s);
    }
    showRecordScreen(s);
}

void jumpToRecord(SessionState& s, int number) {
    storeEditRecord(s);
    s.currentRecord = number;
    colourNormal(s);
    showRecordScreen(s);
}

void openNoteWindow(SessionState& s) {
    openNote(s);
    s.editColumn = 1;
}

void insertLine(SessionState& s, int n) {
    if (n == kRecordLines) {
        s.editRecord.setLine(n, kBlankLine);
        s.editColumn = 1;
        return;
    }
    for (int k = kRecordLines - 1; k >= n; --k) s.editRecord.setLine(k + 1, s.editRecord.line(k));
    s.editRecord.setLine(n, kBlankLine);
    drawRecordArea(s);
}

void deleteLine(SessionState& s, int n) {
    s.editColumn = 1;
    if (n == kRecordLines) {
        s.editRecord.setLine(n, kBlankLine);
        return;
    }
    for (int k = n; k < kRecordLines; ++k) s.editRecord.setLine(k, s.editRecord.line(k + 1));
    s.editRecord.setLine(kRecordLines, kBlankLine);
    drawRecordArea(s);
}

void toggleMemoBox(SessionState& s) {
    s.memoVisible = !s.memoVisible;
    if (s.memoVisible) {
        raisedBox(s, 8, 2, 4, kMemoWidth);
        showMemo(s);
    } else {
        hideMemo(s);
    }
}

void leaveEditMode(SessionState& s) {
    if (s.helpVisible) {
        hidePointer(s);
        closeWindow(s, windowNumber::Help);
    }
    colourNormal(s);
    printAt(s, 14, 74, "EDIT");
    storeEditRecord(s);
}

}  // namespace

void storeEditRecord(SessionState& s) { s.records[s.currentRecord] = s.editRecord; }

void clearBlankMarker(SessionState& s) {
    if (s.editRecord.line(3) != kBlankMarker) return;
    s.editRecord.setLine(3, kBlankLine);
    printAt(s, 10, 28, kBlankLine);
}

namespace {

void editRecordLines(SessionState& s) {
    hidePointer(s);
    s.helpVisible = false;
    colourNormal(s);
    clearBlankMarker(s);

    int n = 1;
    for (;;) {
        s.editLine = std::string(s.editRecord.line(n));
        setColour(s, 15, 0);
        locate(s, 7 + n, 28);
        showCursor(s, false);
        try {
            do {
                editWorkingLine(s, 28, 62);
            } while (!isEditModeKey(s.lastKey));
        } catch (const TerminationRequest&) {
            s.editRecord.setLine(n, s.editLine);  // the line being typed goes with the card
            throw;
        }

        bool outputBufferUsed = false;
        switch (s.lastKey) {
            case keys::AltA: accumulate(s, kLineWidth); break;
            case keys::AltD: insertDate(s); break;
            case keys::AltL: markLine(s); break;
            case keys::AltC: copyLine(s); break;
            case keys::AltB: bufferRecord(s, false); break;
            case keys::AltO:
                outputBuffer(s, false);
                outputBufferUsed = true;
                break;
            case keys::AltM:
            case keys::F11:
                s.editColumn = 1;
                if (!s.memoVisible) raisedBox(s, 8, 2, 4, kMemoWidth);
                editMemo(s);
                break;
            default: break;
        }
        colourNormal(s);
        if (outputBufferUsed) {
            // The buffer's lines are already in editRecord and on the screen.
            s.editColumn = 1;
            n = 1;
            continue;
        }
        s.editRecord.setLine(n, s.editLine);
        printAt(s, 7 + n, 28, kBlankLine);
        printAt(s, 7 + n, 28, s.editRecord.line(n));

        // The line below, or line 1 of the next record after line 5.
        auto nextLineOrRecord = [&] {
            if (n < kRecordLines) {
                ++n;
            } else {
                nextRecord(s);
                n = 1;
            }
        };
        switch (s.lastKey) {
            case keys::Enter:
            case keys::Down: nextLineOrRecord(); break;
            case keys::Up:
                if (n > 1) {
                    --n;
                } else if (s.currentRecord > 1) {
                    previousRecord(s);
                    n = kRecordLines;
                } else {
                    alertTone(s);
                }
                break;
            case keys::PgDn: nextRecord(s); break;
            case keys::PgUp: previousRecord(s); break;
            case keys::CtrlHome:
                jumpToRecord(s, 1);
                n = 1;
                break;
            case keys::CtrlEnd:
                jumpToRecord(s, s.recordCount);
                n = 1;
                break;
            case keys::Esc:
                leaveEditMode(s);
                return;
            case keys::F1:
                s.helpVisible = !s.helpVisible;
                if (s.helpVisible)
                    showHelpWindow(s);
                else
                    closeWindow(s, windowNumber::Help);
                break;
            case keys::F5:
            case keys::AltN: openNoteWindow(s); break;
            case keys::CtrlY: s.editRecord.setLine(n, kBlankLine); break;
            case keys::AltIns: insertLine(s, n); break;
            case keys::AltDel: deleteLine(s, n); break;
            case keys::AltV: toggleMemoBox(s); break;
            case keys::AltEquals:
                lineValue(s);
                s.editColumn = 1;
                nextLineOrRecord();
                break;
            case keys::AltB:
            case keys::AltD:
            case keys::AltM:
            case keys::F11:
                if (n < kRecordLines) {
                    ++n;
                } else {
                    clearBlankMarker(s);
                    n = 1;
                }
                break;
            default: break;  // Alt+L, Alt+C, Alt+A: same line
        }
    }
}

}  // namespace

void editMode(SessionState& s) {
    try {
        editRecordLines(s);
    } catch (const TerminationRequest&) {
        // The program is ending: the card being edited goes back into the
        // table first, so that what is kept of the cards includes it.
        storeEditRecord(s);
        throw;
    }
}

}  // namespace quorva
