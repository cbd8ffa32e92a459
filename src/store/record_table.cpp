#include "store/record_table.h"

#include "card_screen/record_area.h"
#include "card_screen/screen_frame.h"
#include "shell/session_state.h"
#include "window/screen_helpers.h"
#include "editor/memo_editor.h"

namespace quorva {

void blankRecord(SessionState& s) { s.records[s.currentRecord] = makeBlankRecord(); }

void maxRecordsMessage(SessionState& s) { showError(s, "Max Records Reached"); }

void ensureCurrentRecord(SessionState& s) {
    if (s.currentRecord == s.recordLimit + 1) {
        maxRecordsMessage(s);
        --s.currentRecord;
    }
    if (s.currentRecord > s.recordCount) {
        s.recordCount = s.currentRecord;
        blankRecord(s);
    }
    showRecordScreen(s, s, s);
}

void appendRecord(SessionState& s) {
    if (s.recordCount >= s.recordLimit) {
        maxRecordsMessage(s);
        return;
    }
    ++s.recordCount;
    s.currentRecord = s.recordCount;
    blankRecord(s);
    ensureCurrentRecord(s);
}

void insertRecord(SessionState& s) {
    if (s.recordCount >= s.recordLimit) {
        maxRecordsMessage(s);
        return;
    }
    // Starts one slot above the last record; the table's spare slots take the overflow.
    for (int k = s.recordCount + 1; k >= s.currentRecord; --k) s.records[k + 1] = s.records[k];
    blankRecord(s);
    ++s.recordCount;
    if (s.memoVisible) showMemo(s, s);
}

}  // namespace quorva
