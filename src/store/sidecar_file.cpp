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

namespace {

// The records as the bytes of their data file.
std::string_view bytesOf(std::span<const Record> records) {
    return {reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Record)};
}

}  // namespace

std::optional<SyncSidecar> sidecarInStep(const std::string& name, std::size_t cards,
                                         std::span<const std::string_view> pieces) {
    std::string text;
    // A link at the name that is not the user's own is no sidecar of theirs.
    if (readOwnedFile(name, text) || text.empty()) return std::nullopt;
    std::string problem;
    std::optional<SyncSidecar> sidecar = decodeSidecar(text, problem);
    // The stamp, a hash of the whole data file, is worked out last.
    if (!sidecar || sidecar->entries.size() != cards || sidecar->stamp != stampOfCards(pieces)) return std::nullopt;
    return sidecar;
}

std::optional<std::string> sidecarWithCardsAdded(const std::string& name, std::span<const Record> records,
                                                 std::size_t added, std::span<const std::string_view> after) {
    const std::string_view pieces[] = {bytesOf(records)};
    std::optional<SyncSidecar> sidecar = sidecarInStep(name, records.size(), pieces);
    if (!sidecar) return std::nullopt;
    sidecar->entries.resize(records.size() + added);
    sidecar->stamp = stampOfCards(after);
    return encodeSidecar(*sidecar);
}

std::error_code readSidecarOf(const std::string& name, std::span<const Record> records, const std::string& notesImage,
                              SidecarOfCards& result, std::string& problem) {
    result = {};
    const std::string_view pieces[] = {bytesOf(records)};
    const CardFileStamp stamp = stampOfCards(pieces);
    std::string text;
    // Something at the name that cannot be read as the user's own (another
    // user's link) stops the caller: cards would be given new UIDs otherwise.
    if (std::error_code error = readOwnedFile(name, text)) return error;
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
