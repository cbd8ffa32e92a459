#include "store/notes_file.h"

#include "platform/files.h"
#include "store/card_file.h"
#include "store/data_file.h"
#include "store/note_text.h"
#include "store/notes_image.h"

namespace quorva {

void openNotesFile(CardFile& file, NoteText& notes) {
    file.notesFileName = siblingName(file.dataFileName, "qvn");
    if (file.notesImage) {
        notes.noteCount = noteBlocksIn(*file.notesImage);
        return;
    }
    touchFile(file.notesFileName);
    const long long length = fileLength(file.notesFileName);
    notes.noteCount = length > 0 ? static_cast<int>(length / kNoteBlockSize) : 0;
}

std::error_code holdNotesInMemory(CardFile& file) {
    if (file.notesImage) return {};
    std::optional<std::string> image = readNotesImage(file.notesFileName);
    if (!image) return std::make_error_code(std::errc::io_error);
    file.notesImage = std::move(*image);
    // The notes on disk now stay as they are until they are saved with the cards.
    file.modified = true;
    return {};
}

void keepNoteBeingEdited(CardFile& file, int number, std::string_view block, std::string_view asRead) {
    if (!file.notesImage && block == asRead) return;
    if (holdNotesInMemory(file)) return;
    putNoteBlock(*file.notesImage, number, block);
}

}  // namespace quorva
