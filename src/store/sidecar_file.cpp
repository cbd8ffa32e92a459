#include "store/sidecar_file.h"

#include "platform/files.h"
#include "store/notes_image.h"

namespace quorva {

std::vector<CardDigest> digestsOfCards(std::span<const Record> records, const std::string& notesImage) {
    std::vector<CardDigest> digests;
    digests.reserve(records.size());
    for (const Record& record : records)
        digests.push_back(digestOfCard(
            record, record.hasNote() ? noteBlockOf(notesImage, record.noteLink() - (kFirstNoteLink - 1)) : std::string()));
    return digests;
}

std::error_code readSidecarOf(const std::string& name, std::span<const Record> records, const std::string& notesImage,
                              SidecarOfCards& result, std::string& problem) {
    result = {};
    std::string bytes;
    for (const Record& record : records) bytes.append(record.bytes.data(), kRecordSize);
    const std::string_view pieces[] = {bytes};
    const CardFileStamp stamp = stampOfCards(pieces);
    std::string text;
    if (fileExists(name))
        if (std::error_code error = readFileInto(name, text, MissingFile::IsError)) return error;
    // An empty sidecar is none: a save that removes it leaves it empty until the commit is on disk.
    if (text.empty()) {
        result.sidecar.stamp = stamp;
        result.sidecar.entries.resize(records.size());
        return {};
    }
    std::optional<SyncSidecar> sidecar = decodeSidecar(text, problem);
    if (!sidecar) return std::make_error_code(std::errc::illegal_byte_sequence);
    result.found = true;
    if (sidecar->stamp == stamp && sidecar->entries.size() == records.size()) {
        result.sidecar = std::move(*sidecar);
        return {};
    }
    Rematch rematch = rematchCards(*sidecar, digestsOfCards(records, notesImage), stamp);
    result.sidecar = std::move(rematch.sidecar);
    result.rematched = rematch.counts;
    return {};
}

}  // namespace quorva
