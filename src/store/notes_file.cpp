#include "store/notes_file.h"

#include <algorithm>

#include "platform/files.h"
#include "shell/session_state.h"
#include "store/data_file.h"
#include "store/note_block.h"
#include "store/note_editor.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"

namespace quorva {

namespace {

// The note marker shown beside the current card.
void showNoteMarker(SessionState& s) {
    colourBright(s);
    printAt(s, 15, 79, "\xA5");
    colourNormal(s);
}

}  // namespace

void openNotesFile(SessionState& s) {
    s.notesFileName = siblingName(s.dataFileName, "qvn");
    touchFile(s.notesFileName);
    const long long length = fileLength(s.notesFileName);
    s.noteCount = length > 0 ? static_cast<int>(length / kNoteBlockSize) : 0;
}

void openNote(SessionState& s) {
    if (s.helpVisible) {
        hidePointer(s);
        closeWindow(s, windowNumber::Help);
        s.helpVisible = false;
    }
    openNotesFile(s);
    NotesFileHandle file(s.notesFileName);
    if (!file.isOpen()) {
        reportNotesFileError(s);
        return;
    }

    const bool fileHadBlocks = s.noteCount > 0;
    int link = kFirstNoteLink;
    if (fileHadBlocks) {
        link = s.editRecord.noteLink();
        if (link < kFirstNoteLink) {
            link = s.noteCount + kFirstNoteLink;
            if (link > kMaxNoteLink) {
                showError(s, " Max Notes Reached ");
                return;
            }
            ++s.noteCount;
            s.modified = true;
        }
    } else {
        s.modified = true;
    }
    const int number = link - (kFirstNoteLink - 1);

    // A block at or past the end of the file, or only partly in it, starts blank.
    NoteLines& lines = s.noteLines;
    if (fileHadBlocks && file.length() >= static_cast<long long>(number) * kNoteBlockSize)
        decodeNoteBlock(file.readBlock(number), lines);
    else
        decodeNoteBlock({}, lines);

    s.editRecord.setNoteLink(static_cast<std::uint8_t>(link));
    s.records[s.currentRecord].setNoteLink(static_cast<std::uint8_t>(link));

    const std::string title = "NOTE\x1D" + std::string(s.editRecord.line(1));
    setColour(s, 7, 1);
    printAt(s, 25, 2, "Note_#" + numberText(number) + "of" + numberText(std::max(s.noteCount, 1)));

    noteEditor(s, title);

    if (!file.writeBlock(number, encodeNoteBlock(lines)).empty()) reportNotesFileError(s);
    setColour(s, 7, 1);
    printAt(s, 25, 2, std::string(25, ' '));
    showNoteMarker(s);
}

}  // namespace quorva
