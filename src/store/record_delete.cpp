#include <string>

#include "editor/edit_mode.h"
#include "platform/files.h"
#include "shell/session_state.h"
#include "store/note_block.h"
#include "store/notes_file.h"

namespace quorva {

namespace {

constexpr std::string_view kOldNoteFile = "OldNote.$$$";

// Removes the block of `link` from the notes file. The remaining blocks go to
// "OldNote.$$$", which is flushed and renamed over the notes file, so the old
// file stays whole until the new one is in place; with no block left the file
// is deleted. A lone block that belongs to another link is kept rather than
// deleted with the file. Returns an error text, empty on success.
std::string removeNoteBlock(SessionState& s, int link) {
    std::string remaining;
    {
        NotesFileHandle file(s.notesFileName);
        if (!file.isOpen()) return file.error();
        for (int k = 1; k <= s.noteCount; ++k)
            if (k + (kFirstNoteLink - 1) != link) remaining += file.readBlock(k);
    }
    if (remaining.empty()) return deleteFile(s.notesFileName) ? std::string{} : "cannot delete " + s.notesFileName;
    return replaceFileSafely(kOldNoteFile, s.notesFileName, remaining);
}

}  // namespace

void deleteRecord(SessionState& s) {
    const int link = s.records[s.currentRecord].noteLink();
    const bool hasNote = link >= kFirstNoteLink;
    int notesBefore = 0;
    if (hasNote) {
        openNotesFile(s);
        notesBefore = s.noteCount;
        // The record stays when its note cannot be removed: links and blocks keep matching.
        if (!removeNoteBlock(s, link).empty()) {
            reportNotesFileError(s);
            return;
        }
        // The notes file on disk has changed; the data file must follow it at the next save.
        s.modified = true;
    }

    for (int k = s.currentRecord; k <= s.recordCount; ++k) s.records[k] = s.records[k + 1];
    if (s.currentRecord > 1) --s.currentRecord;
    if (s.recordCount > 1) --s.recordCount;
    if (s.memoVisible) showMemo(s);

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
