#include "store/card_file_reader.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/files.h"
#include "store/data_file.h"
#include "store/notes_image.h"

namespace quorva {

CardFileNames cardFileNamesOf(std::string_view base) {
    const std::string dataName = makeBaseName(base) + ".QVR";
    CardFileNames names;
    names.data = resolveName(dataName);
    names.dataTarget = writeTargetOf(names.data, LinkHandling::WriteThroughLink);
    names.notes = resolveName(siblingName(dataName, "qvn"));
    names.journal = siblingName(dataName, "$$J");
    names.lock = siblingName(names.dataTarget, "$$K");
    names.dataBackup = resolveName(siblingName(dataName, "$$L"));
    names.notesBackup = resolveName(siblingName(dataName, "$$N"));
    return names;
}

std::string defaultBaseName() {
    const std::string content = readWholeFile(kDefaultFile);
    return makeBaseName(std::string_view(content).substr(0, std::min<std::size_t>(content.size(), 8)));
}

std::error_code readCardFile(const CardFileNames& names, CardFileContents& contents) {
    // Only a regular file holds cards: a device or a pipe would never end.
    struct stat info{};
    if (::stat(names.data.c_str(), &info) != 0) return {errno, std::generic_category()};
    if (!S_ISREG(info.st_mode)) return std::make_error_code(std::errc::invalid_argument);
    std::string content;
    if (!readWholeFile(names.data, content)) return std::make_error_code(std::errc::io_error);
    // Whole records only, as the program loads them.
    contents.records.assign(content.size() / kRecordSize, Record{});
    for (std::size_t k = 0; k < contents.records.size(); ++k)
        std::copy_n(content.data() + k * kRecordSize, kRecordSize, contents.records[k].bytes.data());
    std::optional<std::string> notes = readNotesImage(names.notes);
    if (!notes) return std::make_error_code(std::errc::io_error);
    contents.notesImage = std::move(*notes);
    return {};
}

std::error_code writeCardFileBackups(const CardFileNames& names) {
    const std::optional<FileIdentity> data = identityOf(names.dataTarget);
    if (!data || data->size < kRecordSize) return {};
    const mode_t mode = modeOfFile(names.dataTarget, kPrivateFileMode);
    if (std::error_code error = backupFile(names.dataTarget, names.dataBackup, mode)) return error;
    if (!fileExists(names.notes)) return {};
    // Notes are written in place by the program, so their backup is a copy, not a link.
    std::string notes;
    if (!readWholeFile(names.notes, notes)) return std::make_error_code(std::errc::io_error);
    return replaceFileAtomically(names.notesBackup, notes, mode);
}

}  // namespace quorva
