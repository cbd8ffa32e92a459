// Edit mode: the record-line cycle and the keys that move between lines and records.
#include "editor/edit_mode.h"

#include <optional>
#include <string>

#include "editor/copy_buffers.h"
#include "editor/editor_state.h"
#include "editor/help_window.h"
#include "editor/in_line_keys.h"
#include "editor/line_editor.h"
#include "editor/line_value.h"
#include "editor/memo_box.h"
#include "editor/memo_editor.h"
#include "editor/record_area.h"
#include "editor/screen_frame.h"
#include "platform/key_codes.h"
#include "store/card_file.h"
#include "window/screen_helpers.h"
#include "window/ui.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"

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

void nextRecord(const EditContext& c) {
    storeEditRecord(c.editor, c.cards);
    ++c.cards.currentRecord;
    recordClick(c.ui);
    showCurrentRecord(c.ui, c.editor, c.cards);
    clearBlankMarker(c.ui, c.editor);
}

void previousRecord(const EditContext& c) {
    storeEditRecord(c.editor, c.cards);
    if (c.cards.currentRecord > 1) {
        --c.cards.currentRecord;
        recordClick(c.ui);
    } else {
        alertTone(c.ui);
    }
    showRecordScreen(c.ui, c.editor, c.cards);
}

void jumpToRecord(const EditContext& c, int number) {
    storeEditRecord(c.editor, c.cards);
    c.cards.currentRecord = number;
    colourNormal(c.ui);
    showRecordScreen(c.ui, c.editor, c.cards);
}

void openNoteWindow(const EditContext& c) {
    c.openNote();
    c.editor.editColumn = 1;
}

void insertLine(const EditContext& c, int n) {
    Record& card = c.editor.editRecord;
    if (n == kRecordLines) {
        card.setLine(n, kBlankLine);
        c.editor.editColumn = 1;
        return;
    }
    for (int k = kRecordLines - 1; k >= n; --k) card.setLine(k + 1, card.line(k));
    card.setLine(n, kBlankLine);
    drawRecordArea(c.ui, c.editor, c.cards);
}

void deleteLine(const EditContext& c, int n) {
    Record& card = c.editor.editRecord;
    c.editor.editColumn = 1;
    if (n == kRecordLines) {
        card.setLine(n, kBlankLine);
        return;
    }
    for (int k = n; k < kRecordLines; ++k) card.setLine(k, card.line(k + 1));
    card.setLine(kRecordLines, kBlankLine);
    drawRecordArea(c.ui, c.editor, c.cards);
}

void toggleMemoBox(Ui& ui, EditorState& editor) {
    editor.memoVisible = !editor.memoVisible;
    if (editor.memoVisible) {
        raisedBox(ui, 8, 2, 4, kMemoWidth);
        showMemo(ui, editor);
    } else {
        hideMemo(ui);
    }
}

void leaveEditMode(const EditContext& c) {
    if (c.editor.helpVisible) {
        hidePointer(c.ui);
        closeWindow(c.ui, windowNumber::Help);
    }
    colourNormal(c.ui);
    printAt(c.ui, 14, 74, "EDIT");
    storeEditRecord(c.editor, c.cards);
}

}  // namespace

void storeEditRecord(const EditorState& editor, CardFile& cards) { cards.records[cards.currentRecord] = editor.editRecord; }

void clearBlankMarker(Ui& ui, EditorState& editor) {
    if (editor.editRecord.line(3) != kBlankMarker) return;
    editor.editRecord.setLine(3, kBlankLine);
    printAt(ui, 10, 28, kBlankLine);
}

namespace {

// The line below, or line 1 of the next record after line 5.
int nextLineOrRecord(const EditContext& c, int n) {
    if (n < kRecordLines) return n + 1;
    nextRecord(c);
    return 1;
}

// Carries out a key of the edit-mode key table on line n, which is stored and
// shown: the line where editing goes on, or nothing when edit mode ends.
std::optional<int> actOnKey(const EditContext& c, int n, int key) {
    Ui& ui = c.ui;
    EditorState& editor = c.editor;
    switch (key) {
        case keys::Enter:
        case keys::Down: return nextLineOrRecord(c, n);
        case keys::Up:
            if (n > 1) return n - 1;
            if (c.cards.currentRecord > 1) {
                previousRecord(c);
                return kRecordLines;
            }
            alertTone(ui);
            return n;
        case keys::PgDn: nextRecord(c); return n;
        case keys::PgUp: previousRecord(c); return n;
        case keys::CtrlHome: jumpToRecord(c, 1); return 1;
        case keys::CtrlEnd: jumpToRecord(c, c.cards.recordCount); return 1;
        case keys::Esc: leaveEditMode(c); return std::nullopt;
        case keys::F1:
            editor.helpVisible = !editor.helpVisible;
            if (editor.helpVisible)
                showHelpWindow(ui);
            else
                closeWindow(ui, windowNumber::Help);
            return n;
        case keys::F5:
        case keys::AltN: openNoteWindow(c); return n;
        case keys::CtrlY: editor.editRecord.setLine(n, kBlankLine); return n;
        case keys::AltIns: insertLine(c, n); return n;
        case keys::AltDel: deleteLine(c, n); return n;
        case keys::AltV: toggleMemoBox(ui, editor); return n;
        case keys::AltEquals:
            lineValue(ui, editor, editor.editRecord.line(n));
            editor.editColumn = 1;
            return nextLineOrRecord(c, n);
        case keys::AltB:
        case keys::AltD:
            if (n < kRecordLines) return n + 1;
            clearBlankMarker(ui, editor);
            return 1;
        default: return n;  // Alt+L, Alt+C, Alt+A, and the memo keys: same line
    }
}

void editRecordLines(const EditContext& c) {
    Ui& ui = c.ui;
    EditorState& editor = c.editor;
    Record& card = editor.editRecord;
    hidePointer(ui);
    editor.helpVisible = false;
    colourNormal(ui);
    clearBlankMarker(ui, editor);

    std::optional<int> n = 1;
    while (n) {
        // Alt+B takes the line being edited as the cursor found it.
        const std::string lineAsFound(card.line(*n));
        setColour(ui, 15, 0);
        locate(ui, 7 + *n, 28);
        showCursor(ui, false);
        const LineField field{7 + *n, 28, 62};
        const int key = editLineUntil(ui, editor, field, card.lineText(*n), editor.editColumn, isEditModeKey).key;

        const bool outputBufferUsed =
            carryOutInLineKey(ui, editor, c.dates, {CardPart::Lines, *n}, lineAsFound, key) == InLineKey::BufferWritten;
        if (key == keys::AltM || key == keys::F11) {
            editor.editColumn = 1;
            if (!editor.memoVisible) raisedBox(ui, 8, 2, 4, kMemoWidth);
            editMemo(ui, editor, c.dates);
        }
        colourNormal(ui);
        if (outputBufferUsed) {
            // The buffer's lines are already in the card and on the screen.
            editor.editColumn = 1;
            n = 1;
            continue;
        }
        printAt(ui, 7 + *n, 28, kBlankLine);
        printAt(ui, 7 + *n, 28, card.line(*n));
        n = actOnKey(c, *n, key);
    }
}

}  // namespace

void editMode(const EditContext& c) {
    try {
        editRecordLines(c);
    } catch (const TerminationRequest&) {
        // The program is ending: the card being edited goes back into the
        // table first, so that what is kept of the cards includes it.
        storeEditRecord(c.editor, c.cards);
        throw;
    }
}

}  // namespace quorva
