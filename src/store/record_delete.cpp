#include "store/record_delete.h"

#include <string>

#include "shell/session_state.h"
#include "store/note_block.h"
#include "store/notes_file.h"
#include "store/notes_image.h"
#include "editor/memo_editor.h"

namespace quorva {

void deleteRecord(SessionState& s) {
    const int link = s.records[s.currentRecord].noteLink();
    const bool hasNote = link >= kFirstNoteLink;
    int notesBefore = 0;
    if (hasNote) {
        openNotesFile(s);
        notesBefore = s.noteCount;
        // The block leaves the notes file at the next save, together with the
        // renumbered links; the record stays when the notes cannot be read.
        if (!holdNotesInMemory(s)) {
            reportNotesFileError(s);
            return;
        }
        removeNoteBlock(*s.notesImage, link - (kFirstNoteLink - 1));
        s.modified = true;
    }

    for (int k = s.currentRecord; k <= s.recordCount; ++k) s.records[k] = s.records[k + 1];
    if (s.currentRecord > 1) --s.currentRecord;
    if (s.recordCount > 1) --s.recordCount;
    if (s.memoVisible) showMemo(s, s);

    if (hasNote && notesBefore > 1) {
        for (int k = 1; k <= s.recordCount; ++k)
            if (const int other = s.records[k].noteLink(); other > link)
                s.records[k].setNoteLink(static_cast<std::uint8_t>(other - 1));
        // Records of an over-long file beyond the table are saved with it: their links follow too.
        for (std::size_t at = kRecordSize - 1; at < s.dataFileTail.size(); at += kRecordSize)
            if (const auto other = static_cast<std::uint8_t>(s.dataFileTail[at]); other > link)
                s.dataFileTail[at] = static_cast<char>(other - 1);
    }
}

}  // namespace quorva
