#include "store/record_delete.h"

#include <string>

#include "store/card_file.h"
#include "store/card_sync.h"
#include "store/note_text.h"
#include "store/notes_file.h"
#include "store/notes_image.h"

namespace quorva {

std::error_code removeRecord(CardFile& file, NoteText& notes) {
    const int link = file.records[file.currentRecord].noteLink();
    const bool hasNote = link >= kFirstNoteLink;
    int notesBefore = 0;
    if (hasNote) {
        openNotesFile(file, notes);
        notesBefore = notes.noteCount;
        // The block leaves the notes file at the next save, together with the
        // renumbered links; the record stays when the notes cannot be read.
        if (std::error_code error = holdNotesInMemory(file)) return error;
        removeNoteBlock(*file.notesImage, link - (kFirstNoteLink - 1));
        file.modified = true;
    }

    syncCardRemoved(file, file.currentRecord);
    for (int k = file.currentRecord; k <= file.recordCount; ++k) file.records[k] = file.records[k + 1];
    if (file.currentRecord > 1) --file.currentRecord;
    if (file.recordCount > 1) --file.recordCount;
    else syncCardsAdded(file, 1, 1);  // the only card's slot now holds what lay after it

    if (hasNote && notesBefore > 1) {
        for (int k = 1; k <= file.recordCount; ++k)
            if (const int other = file.records[k].noteLink(); other > link)
                file.records[k].setNoteLink(static_cast<std::uint8_t>(other - 1));
        // Records of an over-long file beyond the table are saved with it: their links follow too.
        for (std::size_t at = kRecordSize - 1; at < file.dataFileTail.size(); at += kRecordSize)
            if (const auto other = static_cast<std::uint8_t>(file.dataFileTail[at]); other > link)
                file.dataFileTail[at] = static_cast<char>(other - 1);
    }
    return {};
}

}  // namespace quorva
