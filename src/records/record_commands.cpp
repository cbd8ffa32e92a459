/*
 * Wraps the store's record-table changes with their screen side. A full table shows the
 * max-records message and returns before anything is redrawn. A failed removal reports a
 * notes-file error instead.
 */
#include "records/record_commands.h"

#include "editor/record_area.h"
#include "editor/memo_box.h"
#include "notes/notes_messages.h"
#include "editor/editor_state.h"
#include "store/card_file.h"
#include "store/note_text.h"
#include "store/record_delete.h"
#include "store/record_table.h"
#include "window/screen_helpers.h"

namespace quorva {

void appendRecord(Ui& ui, EditorState& editor, CardFile& cards) {
    if (appendBlankRecord(cards) == RecordRoom::LimitReached) {
        maxRecordsMessage(ui);
        return;
    }
    // Only append redraws the whole current record; insert and delete redraw just the memo, and
    // only while it is visible.
    showCurrentRecord(ui, editor, cards);
}

void insertRecord(Ui& ui, EditorState& editor, CardFile& cards) {
    if (insertBlankRecord(cards) == RecordRoom::LimitReached) {
        maxRecordsMessage(ui);
        return;
    }
    if (editor.memoVisible) showMemo(ui, editor);
}

void deleteRecord(Ui& ui, EditorState& editor, CardFile& cards, NoteText& note) {
    if (removeRecord(cards, note)) {
        reportNotesFileError(ui);
        return;
    }
    if (editor.memoVisible) showMemo(ui, editor);
}

}  // namespace quorva
