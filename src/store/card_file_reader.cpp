#include "store/card_file_reader.h"

#include <algorithm>

#include "platform/files.h"
#include "store/data_file.h"
#include "store/notes_image.h"

namespace quorva {

std::string defaultBaseName() {
    const std::string content = defaultFileContent();
    return makeBaseName(std::string_view(content).substr(0, std::min<std::size_t>(content.size(), 8)));
}

std::error_code readCardFile(const CardFileNames& names, CardFileContents& contents) {
    // Only a regular file holds cards (a device or a pipe would never end),
    // and never one reached through another user's link.
    contents.dataFile = identityOf(names.dataTarget);
    std::string content;
    if (std::error_code error = readOwnedFile(names.dataTarget, content, MissingFile::IsError)) return error;
    // Whole records only, as the program loads them.
    contents.records.assign(content.size() / kRecordSize, Record{});
    for (std::size_t k = 0; k < contents.records.size(); ++k)
        std::copy_n(content.data() + k * kRecordSize, kRecordSize, contents.records[k].bytes.data());
    std::optional<std::string> notes = readNotesImage(names.notes);
    if (!notes) return std::make_error_code(std::errc::io_error);
    contents.notesImage = std::move(*notes);
    return {};
}

}  // namespace quorva
