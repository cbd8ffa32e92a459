#include "notes/open_note.h"

#include <algorithm>
#include <optional>

#include "notes/note_editor.h"
#include "platform/console.h"
#include "notes/notes_messages.h"
#include "editor/editor_state.h"
#include "notes/note_context.h"
#include "print/print_job.h"
#include "store/card_file.h"
#include "store/note_text.h"
#include "window/ui.h"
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

void openNote(const NoteContext& n) {
    if (n.editor.helpVisible) {
        hidePointer(n.ui);
        closeWindow(n.ui, windowNumber::Help);
        n.editor.helpVisible = false;
    }
    openNotesFile(n.cards, n.note);
    const int blocksBefore = n.note.noteCount;
    const bool fileHadBlocks = n.note.noteCount > 0;
    int link = kFirstNoteLink;
    bool newNote = false;
    if (fileHadBlocks) {
        link = n.editor.editRecord.noteLink();
        if (link < kFirstNoteLink) {
            newNote = true;
            link = n.note.noteCount + kFirstNoteLink;
            if (link > kMaxNoteLink) {
                showError(n.ui, " Max Notes Reached ");
                return;
            }
        }
    }
    const int number = link - (kFirstNoteLink - 1);

    // An existing block is written back in place; anything that changes the
    // shape of the notes file waits in memory for the next save, so that the
    // notes file on disk always matches the data file on disk. A session that
    // does not write the card file shows the notes it loaded with the cards.
    const bool inPlace = !notesHeldInMemory(n.cards) && sessionWritesCardFile(n.cards) && number <= blocksBefore;
    std::optional<NotesFileHandle> file;
    if (inPlace) {
        file.emplace(cardFileNamesOf(n.cards).notes);
        if (!file->isOpen()) {
            reportNotesFileError(n.ui);
            return;
        }
    } else if (!notesHeldInMemory(n.cards) && holdNotesInMemory(n.cards)) {
        reportNotesFileError(n.ui);
        return;
    }
    if (newNote) ++n.note.noteCount;
    if (number > blocksBefore) n.cards.modified = true;

    // A block at or past the end of the file, or only partly in it, starts blank.
    NoteLines& lines = n.note.noteLines;
    const std::string block = !fileHadBlocks ? std::string()
                              : inPlace      ? file->readBlock(number)
                                             : noteBlockOf(*notesHeldInMemory(n.cards), number);
    decodeNoteBlock(block.size() == static_cast<std::size_t>(kNoteBlockSize) ? std::string_view(block) : std::string_view(), lines);

    n.editor.editRecord.setNoteLink(static_cast<std::uint8_t>(link));
    n.cards.records[n.cards.currentRecord].setNoteLink(static_cast<std::uint8_t>(link));

    const std::string title = "NOTE\x1D" + std::string(n.editor.editRecord.line(1));
    setColour(n.ui, 7, 1);
    printAt(n.ui, 25, 2, "Note_#" + numberText(number) + "of" + numberText(std::max(n.note.noteCount, 1)));

    try {
        noteEditor(n, title);
    } catch (const TerminationRequest&) {
        // The program is ending in the note: the note as it stands goes with
        // the cards into the recovery file; the notes file is left as it is.
        keepNoteBeingEdited(n.cards, number, encodeNoteBlock(lines), block);
        throw;
    }

    const std::string edited = encodeNoteBlock(lines);
    if (inPlace) {
        if (file->writeBlock(number, edited)) {
            // Not lost: kept with the cards for the next save or a recovery file.
            keepNoteBeingEdited(n.cards, number, edited, block);
            reportNotesFileError(n.ui);
        }
    } else if (n.cards.notesImage || number > blocksBefore || edited != block) {
        // Only viewing the notes as loaded changes nothing.
        if (holdNotesInMemory(n.cards)) {
            reportNotesFileError(n.ui);
        } else {
            putNoteBlock(*n.cards.notesImage, number, edited);
            n.note.noteCount = noteBlocksIn(*n.cards.notesImage);
        }
    }
    setColour(n.ui, 7, 1);
    printAt(n.ui, 25, 2, std::string(25, ' '));
    showNoteMarker(n.ui);
}

}  // namespace quorva
