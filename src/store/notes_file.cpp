/*
 * Decides where the card file's notes live: the in-memory image, the notes as loaded, or the notes
 * file on disk. When a change must wait for the next save, the notes are moved into memory.
 */
#include "store/notes_file.h"

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "store/card_file.h"
#include "store/data_file.h"
#include "store/note_text.h"
#include "store/notes_image.h"

namespace quorva {

const std::string* notesHeldInMemory(const CardFile& file) {
    if (file.notesImage) return &*file.notesImage;
    if (file.loadedNotes) return &*file.loadedNotes;
    return nullptr;
}

void openNotesFile(CardFile& file, NoteText& notes) {
    file.notesFileName = siblingName(file.dataFileName, "qvn");
    if (const std::string* held = notesHeldInMemory(file)) {
        notes.noteCount = noteBlocksIn(*held);
        return;
    }
    const std::string path = cardFileNamesOf(file).notes;
    (void)createFileIfMissing(path, kPrivateFileMode);
    const long long length = lengthOfRegularFile(path);
    // Only whole blocks count: a 3300-byte file holds 2 notes.
    notes.noteCount = length > 0 ? static_cast<int>(length / kNoteBlockSize) : 0;
}

std::error_code holdNotesInMemory(CardFile& file) {
    if (file.notesImage) return {};
    std::optional<std::string> image = file.loadedNotes ? file.loadedNotes : readNotesImage(cardFileNamesOf(file).notes);
    if (!image) return std::make_error_code(std::errc::io_error);
    file.notesImage = std::move(*image);
    // The notes on disk now stay as they are until they are saved with the cards.
    file.modified = true;
    return {};
}

void keepNoteBeingEdited(CardFile& file, int number, std::string_view block, std::string_view asRead) {
    // An unchanged note whose notes are still on disk needs nothing kept.
    if (!file.notesImage && block == asRead) return;
    if (holdNotesInMemory(file)) return;
    putNoteBlock(*file.notesImage, number, block);
}

}  // namespace quorva
