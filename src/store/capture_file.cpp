#include "store/capture_file.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "store/card_file.h"
#include "store/card_file_names.h"
#include "store/card_file_save.h"
#include "store/card_sync.h"
#include "store/data_file.h"

namespace quorva {

namespace {

CardFileNames captureFileNames() { return cardFileNamesOf(makeBaseName(kCaptureFile)); }

}  // namespace

bool isCaptureFile(const CardFile& file) { return equalIgnoringCase(file.dataFileName, kCaptureFile); }

std::error_code captureIntoFile(const Record& record, mode_t mode) {
    // The capture file is a card file like any other: written only under its
    // lock, so never while another program has it open, and only once a save
    // an earlier run was cut off in is finished.
    const CardFileNames names = captureFileNames();
    FileLock lock;
    if (const CardFileTaken taken = takeCardFile(names, lock, std::chrono::system_clock::now()); !taken.writer())
        return taken.lockError;
    (void)createFileIfMissing(names.dataTarget, mode);
    const std::optional<FileIdentity> onDisk = identityOf(names.dataTarget);
    std::string content;
    // Another user's link standing at the name holds nothing of ours: it is replaced.
    if (lengthOfRegularFile(names.dataTarget) >= 0)
        if (std::error_code error = readOwnedFile(names.dataTarget, content)) return error;
    // Written as record count + 1: bytes of a partial last record are overwritten.
    content.resize(content.size() / kRecordSize * kRecordSize);
    content.append(record.bytes.data(), kRecordSize);
    CardFileSave save;
    save.content.data = {content};
    save.dataOnDisk = onDisk;
    const SaveResult saved = saveCardFile(names, lock, save);
    if (saved.status == SaveStatus::Saved) return {};
    if (saved.error) return saved.error;
    return std::make_error_code(std::errc::io_error);
}

CaptureTaken takeCaptureRecords(CardFile& file) {
    touchFile(kCaptureFile);
    // Counted from the bytes really read: the file's length alone can promise
    // records that cannot be read (a directory of that name).
    std::string bytes;
    (void)readOwnedFile(ownedFileOf(kCaptureFile), bytes);
    CaptureTaken result;
    result.captured = static_cast<long long>(bytes.size() / kRecordSize);
    const long long room = std::max(0, file.recordLimit - file.recordCount);
    result.taken = std::min(result.captured, room);
    syncCardsAdded(file, file.recordCount + 1, static_cast<int>(result.taken));
    for (long long i = 0; i < result.taken; ++i) {
        Record& slot = file.records[file.recordCount + 1];
        std::copy_n(bytes.data() + i * kRecordSize, kRecordSize, slot.bytes.data());
        // The note stays in the notes file of the file the record came from;
        // here its link would point at another record's note.
        if (slot.hasNote()) slot.setNoteLink(kBlankNoteLink);
        ++file.recordCount;
    }
    return result;
}

std::error_code renameCaptureFileTo(std::string_view typedName) {
    touchFile(kCaptureFile);
    const CardFileNames names = captureFileNames();
    if (lengthOfRegularFile(names.dataTarget) <= 0) return {};  // nothing captured: the name stays
    // Not from under a program that has the capture file open.
    FileLock lock;
    if (std::error_code error = FileLock::acquire(names.lock, lock)) return error;
    const std::string newName = makeBaseName(typedName) + ".QVR";
    if (fileExists(newName)) return std::make_error_code(std::errc::file_exists);
    // A file of that name made in the meantime is not replaced.
    return renameWithoutReplacing(names.data, newName);
}

}  // namespace quorva
