#include "records/record_commands.h"

#include "card_screen/record_area.h"
#include "editor/memo_editor.h"
#include "notes/notes_messages.h"
#include "shell/session_state.h"
#include "store/record_delete.h"
#include "store/record_table.h"
#include "window/screen_helpers.h"

namespace quorva {

void maxRecordsMessage(Ui& ui) { showError(ui, "Max Records Reached"); }

void ensureCurrentRecord(SessionState& s) {
    if (placeCurrentRecord(s) == RecordRoom::LimitReached) maxRecordsMessage(s);
    showRecordScreen(s);
}

void appendRecord(SessionState& s) {
    if (appendBlankRecord(s) == RecordRoom::LimitReached) {
        maxRecordsMessage(s);
        return;
    }
    ensureCurrentRecord(s);
}

void insertRecord(SessionState& s) {
    if (insertBlankRecord(s) == RecordRoom::LimitReached) {
        maxRecordsMessage(s);
        return;
    }
    if (s.memoVisible) showMemo(s);
}

void deleteRecord(SessionState& s) {
    if (removeRecord(s, s)) {
        reportNotesFileError(s);
        return;
    }
    if (s.memoVisible) showMemo(s);
}

}  // namespace quorva
