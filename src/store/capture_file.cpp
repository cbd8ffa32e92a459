#include "store/capture_file.h"

#include <algorithm>
#include <string>

#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "store/card_file.h"
#include "store/card_sync.h"
#include "store/data_file.h"

namespace quorva {

bool isCaptureFile(const CardFile& file) { return equalIgnoringCase(file.dataFileName, kCaptureFile); }

std::error_code captureIntoFile(const Record& record, mode_t mode) {
    touchFile(kCaptureFile);
    std::string content;
    if (std::error_code error = readFileInto(kCaptureFile, content)) return error;
    // Written as record count + 1: bytes of a partial last record are overwritten.
    content.resize(content.size() / kRecordSize * kRecordSize);
    content.append(record.bytes.data(), kRecordSize);
    return replaceFileAtomically(resolveName(kCaptureFile), content, mode);
}

CaptureTaken takeCaptureRecords(CardFile& file) {
    touchFile(kCaptureFile);
    // Counted from the bytes really read: the file's length alone can promise
    // records that cannot be read (a directory of that name).
    const std::string bytes = readWholeFile(kCaptureFile);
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
    if (fileLength(kCaptureFile) <= 0) return {};  // nothing captured: the name stays
    const std::string newName = makeBaseName(typedName) + ".QVR";
    if (fileExists(newName)) return std::make_error_code(std::errc::file_exists);
    // A file of that name made in the meantime is not replaced.
    return renameWithoutReplacing(resolveName(kCaptureFile), newName);
}

}  // namespace quorva
