#include "store/recovery_file.h"

#include <array>
#include <optional>
#include <string_view>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "store/card_file.h"
#include "store/card_file_save.h"
#include "store/data_file.h"
#include "store/notes_file.h"
#include "store/notes_image.h"

namespace quorva {

namespace {

constexpr int kRecoveryNames = 99;

// A card created blank (ensureCurrentRecord, append, insert) and left empty.
bool isEmptyCard(const Record& record) {
    Record blank = makeBlankRecord();
    if (record.bytes == blank.bytes) return true;
    blank.setLine(3, "");  // edit mode takes the placeholder away
    return record.bytes == blank.bytes;
}

}  // namespace

std::string recoveryBaseName(int n) {
    return n < 10 ? "RECOVER" + std::to_string(n) : "RECOVR" + std::to_string(n);
}

bool hasUnsavedChanges(const CardFile& file) {
    if (file.modified) return true;
    const std::array<std::string_view, 2> memory = cardFilePieces(file);
    // Compared where the cards lie, the file a buffer at a time: this runs as
    // the program is ended, and makes no copy of either side.
    std::optional<std::size_t> disk;  // the file's length, when the cards in memory begin with it
    if (matchFileAgainst(file.dataFileName, memory, disk) || !disk) return true;
    if (*disk == memory[0].size() + memory[1].size()) return false;
    // Only blank cards added after the file's records (and before any records
    // kept past the table) make the difference?
    if (!file.dataFileTail.empty() || *disk % kRecordSize != 0) return true;
    for (int k = static_cast<int>(*disk / kRecordSize) + 1; k <= file.recordCount; ++k)
        if (!isEmptyCard(file.records[k])) return true;
    return false;
}

namespace {

// The pair in `directory` ("" for the current one).
RecoveryWritten writeRecoveryPair(const CardFile& file, const std::string& directory) {
    // The notes that go with the cards in memory: those held in memory (new
    // blocks, a deleted card's block gone, the note being edited; in a session
    // that does not write the card file, the notes it loaded), else the notes
    // file, which then matches them.
    const std::string* held = notesHeldInMemory(file);
    const std::optional<std::string> notes = held ? std::optional<std::string>(*held) : readNotesImage(cardFileNamesOf(file).notes);
    for (int n = 1; n <= kRecoveryNames; ++n) {
        const CardFileNames names =
            directory.empty() ? cardFileNamesOf(recoveryBaseName(n)) : cardFileNamesIn(directory, recoveryBaseName(n));
        // Never over an earlier recovery, nor beside a notes file it would adopt.
        if (identityOf(names.data) || identityOf(names.notes) || identityOf(names.journal)) continue;
        if (const std::error_code error = createNewFile(names.data, kPrivateFileMode)) {
            if (error == std::errc::file_exists) continue;  // another program took the name just now
            return {{}, error};
        }
        // The pair is saved as any card file is: after a power failure it is
        // the empty file taken or the whole pair, never cards without their notes.
        CardFileSave save;
        const std::array<std::string_view, 2> pieces = cardFilePieces(file);
        save.content.data = {pieces.begin(), pieces.end()};
        if (notes && !notes->empty()) save.content.notes = PairFileChange::write({*notes});
        save.dataOnDisk = identityOf(names.dataTarget);
        FileLock lock;
        const SaveResult saved = saveCardFile(names, lock, save);
        if (!saved.committed()) {
            (void)removeFile(names.data);
            return {{}, saved.error ? saved.error : std::make_error_code(std::errc::io_error)};
        }
        return {names.data, {}};
    }
    return {{}, std::make_error_code(std::errc::file_exists)};
}

}  // namespace

RecoveryWritten writeRecoveryFile(const CardFile& file) {
    RecoveryWritten written = writeRecoveryPair(file, {});
    if (!written.error) (void)replaceFileAtomically(std::string(kRecoveryNoteFile), written.dataFile, kPrivateFileMode);
    return written;
}

RecoveryWritten writeRecoveryFileIn(const CardFile& file, const std::string& directory) {
    return writeRecoveryPair(file, directory);
}

std::string takeRecoveryNotice() {
    if (!fileExists(kRecoveryNoteFile)) return {};
    const std::string named = readWholeFile(kRecoveryNoteFile);
    (void)removeFile(kRecoveryNoteFile);
    // The note holds a file name; show it only when it is a recovery file that is still here.
    for (int n = 1; n <= kRecoveryNames; ++n) {
        const std::string dataName = recoveryBaseName(n) + ".QVR";
        if (named == dataName && fileExists(dataName)) return dataName + " exists";
    }
    return {};
}

}  // namespace quorva
