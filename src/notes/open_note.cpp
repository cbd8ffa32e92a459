#include "notes/open_note.h"

#include <algorithm>
#include <optional>

#include "notes/note_editor.h"
#include "notes/notes_messages.h"
#include "shell/session_state.h"
#include "store/data_file.h"
#include "store/notes_file.h"
#include "store/notes_image.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"

namespace quorva {

namespace {

// The note marker shown beside the current card.
void showNoteMarker(Ui& ui) {
    colourBright(ui);
    printAt(ui, 15, 79, "\xA5");
    colourNormal(ui);
}

}  // namespace

void openNote(SessionState& s) {
    if (s.helpVisible) {
        hidePointer(s);
        closeWindow(s, windowNumber::Help);
        s.helpVisible = false;
    }
    openNotesFile(s, s);
    const int blocksBefore = s.noteCount;
    const bool fileHadBlocks = s.noteCount > 0;
    int link = kFirstNoteLink;
    bool newNote = false;
    if (fileHadBlocks) {
        link = s.editRecord.noteLink();
        if (link < kFirstNoteLink) {
            newNote = true;
            link = s.noteCount + kFirstNoteLink;
            if (link > kMaxNoteLink) {
                showError(s, " Max Notes Reached ");
                return;
            }
        }
    }
    const int number = link - (kFirstNoteLink - 1);

    // An existing block is written back in place; anything that changes the
    // shape of the notes file waits in memory for the next save, so that the
    // notes file on disk always matches the data file on disk.
    const bool inPlace = !s.notesImage && sessionWritesCardFile(s) && number <= blocksBefore;
    std::optional<NotesFileHandle> file;
    if (inPlace) {
        file.emplace(s.notesFileName);
        if (!file->isOpen()) {
            reportNotesFileError(s);
            return;
        }
    } else if (holdNotesInMemory(s)) {
        reportNotesFileError(s);
        return;
    }
    if (newNote) ++s.noteCount;
    if (number > blocksBefore) s.modified = true;

    // A block at or past the end of the file, or only partly in it, starts blank.
    NoteLines& lines = s.noteLines;
    const std::string block = !fileHadBlocks ? std::string() : inPlace ? file->readBlock(number) : noteBlockOf(*s.notesImage, number);
    decodeNoteBlock(block.size() == static_cast<std::size_t>(kNoteBlockSize) ? std::string_view(block) : std::string_view(), lines);

    s.editRecord.setNoteLink(static_cast<std::uint8_t>(link));
    s.records[s.currentRecord].setNoteLink(static_cast<std::uint8_t>(link));

    const std::string title = "NOTE\x1D" + std::string(s.editRecord.line(1));
    setColour(s, 7, 1);
    printAt(s, 25, 2, "Note_#" + numberText(number) + "of" + numberText(std::max(s.noteCount, 1)));

    noteEditor(s, title);

    if (inPlace) {
        if (file->writeBlock(number, encodeNoteBlock(lines))) reportNotesFileError(s);
    } else {
        putNoteBlock(*s.notesImage, number, encodeNoteBlock(lines));
        s.noteCount = noteBlocksIn(*s.notesImage);
    }
    setColour(s, 7, 1);
    printAt(s, 25, 2, std::string(25, ' '));
    showNoteMarker(s);
}

}  // namespace quorva
