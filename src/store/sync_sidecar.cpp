/*
 * Computes the card digests and data-file stamps that sidecars are checked against, and writes and
 * reads a sidecar's text form. The text is a header line, a stamp line holding a length and a
 * hash, then one tab-separated line per card followed by the deleted entries. Text fields are
 * %XX-escaped and hashes are written as hash text. decodeSidecar checks each line through
 * decodeEntry and puts the first line it refuses into `problem`, and encodeSidecar writes the form
 * it reads.
 */
#include "store/sync_sidecar.h"

#include <algorithm>

#include "platform/content_hash.h"
#include "store/data_file.h"
#include "store/note_block.h"

namespace quorva {

namespace {

constexpr std::string_view kHeader = "quorva-sync 1";

std::string_view withoutTrailingBlanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    // Only spaces are trimmed; a line of nothing but spaces becomes empty.
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// The note's lines without trailing blanks and without the blank lines at its end.
std::string noteBodyOf(std::string_view noteBlock) {
    // A card without a note and one whose note is all blank lines give the same empty body.
    if (noteBlock.empty()) return {};
    NoteLines lines;
    decodeNoteBlock(noteBlock, lines);
    std::string body;
    std::size_t kept = 0;
    for (int n = 1; n <= kNoteLineCount; ++n) {
        body += withoutTrailingBlanks(lines[static_cast<std::size_t>(n)]);
        body += '\n';
        // `kept` marks the end of the last line with text, including its line end: lines "a", "",
        // "b  ", "" give the body "a\n\nb\n".
        if (!withoutTrailingBlanks(lines[static_cast<std::size_t>(n)]).empty()) kept = body.size();
    }
    body.resize(kept);
    return body;
}

std::uint32_t fieldHash(std::string_view field) {
    // Trailing blanks never change a field's hash, so re-padding a field does not make it count as
    // edited.
    return static_cast<std::uint32_t>(contentHash(withoutTrailingBlanks(field)));
}

// Fields are separated by tabs: bytes that would break a line or a field,
// and "%" itself, are written as %XX.
std::string encodeField(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        // A tab (0x09) becomes "%09" and "%" becomes "%25": tab and line end both lie below 0x20,
        // so an encoded field never holds a separator.
        if (byte < 0x20 || byte == 0x7F || ch == '%') {
            out += '%';
            out += kDigits[byte >> 4];
            out += kDigits[byte & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

std::optional<std::string> decodeField(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two digits must follow the "%", so a field ending in "%4" is refused. Only the uppercase
        // digits encodeField writes are accepted.
        if (i + 2 >= text.size()) return std::nullopt;
        int value = 0;
        for (std::size_t k = i + 1; k <= i + 2; ++k) {
            const char ch = text[k];
            const int digit = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

std::string encodeDigest(const std::optional<CardDigest>& digest) {
    // An absent digest still fills two tab-separated columns, keeping every entry line at the 6
    // parts decodeEntry requires.
    if (!digest) return "\t";
    std::string fields;
    // The first eight characters of each field's hash text are dropped; decodeEntry puts
    // "00000000" back before reading, giving 8 characters per field.
    for (std::uint32_t field : digest->fields) fields += hashText(field).substr(8);
    return hashText(digest->text) + "\t" + fields;
}

std::vector<std::string_view> splitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string_view::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    // There is always at least one part: "a\tb" gives {"a", "b"}, "a\t" gives {"a", ""}, and ""
    // gives {""}.
    parts.push_back(text.substr(start));
    return parts;
}

// "uid  text-hash  field-hashes  vcf-name  vcf-hash", empty fields for what the entry lacks.
std::optional<SyncEntry> decodeEntry(const std::vector<std::string_view>& parts) {
    // parts[0], the kind of line, is left for decodeSidecar to check.
    if (parts.size() != 6) return std::nullopt;
    SyncEntry entry;
    std::optional<std::string> uid = decodeField(parts[1]);
    std::optional<std::string> vcfName = decodeField(parts[4]);
    if (!uid || !vcfName) return std::nullopt;
    entry.uid = std::move(*uid);
    entry.vcfName = std::move(*vcfName);
    // Text in either digest column means the whole digest must be there and readable.
    if (!parts[2].empty() || !parts[3].empty()) {
        CardDigest digest;
        if (!readHashText(parts[2], digest.text) || parts[3].size() != 8 * kDigestFields) return std::nullopt;
        for (int i = 0; i < kDigestFields; ++i) {
            std::uint64_t field = 0;
            if (!readHashText("00000000" + std::string(parts[3].substr(static_cast<std::size_t>(i) * 8, 8)), field))
                return std::nullopt;
            digest.fields[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(field);
        }
        entry.digest = digest;
    }
    if (!parts[5].empty()) {
        std::uint64_t hash = 0;
        if (!readHashText(parts[5], hash)) return std::nullopt;
        entry.vcfHash = hash;
    }
    // A UID goes with the text it named; a file name only with its bytes, and it names no path.
    if (entry.uid.empty() != !entry.digest) return std::nullopt;
    // A file name and its hash come together, and a hash without a UID is refused.
    if (entry.vcfName.empty() != !entry.vcfHash || (entry.uid.empty() && entry.vcfHash)) return std::nullopt;
    if (!entry.vcfName.empty() && !isPlainFileName(entry.vcfName)) return std::nullopt;
    return entry;
}

}  // namespace

CardDigest digestOfCard(const Record& record, std::string_view noteBlock) {
    const std::string body = noteBodyOf(noteBlock);
    // Leaving out the last byte, the note link, keeps the text hash unchanged when links are
    // renumbered after a record is deleted.
    const std::string_view text(record.bytes.data(), kRecordSize - 1);  // the link byte is no text
    const std::array<std::string_view, 3> pieces = {text, "\n", body};
    CardDigest digest;
    digest.text = contentHash(pieces);
    // Field order: the record's lines, then its memo lines, then the note body in the last field.
    for (int n = 1; n <= kRecordLines; ++n) digest.fields[static_cast<std::size_t>(n - 1)] = fieldHash(record.line(n));
    for (int m = 1; m <= kMemoLines; ++m)
        digest.fields[static_cast<std::size_t>(kRecordLines + m - 1)] = fieldHash(record.memo(m));
    digest.fields[kDigestFields - 1] = fieldHash(body);
    return digest;
}

bool isBlankField(const CardDigest& digest, int field) {
    // Asked for every field of every pair of cards a rematch weighs.
    static const std::uint32_t kBlankField = fieldHash("");
    return digest.fields[static_cast<std::size_t>(field)] == kBlankField;
}

bool isBlankCard(const Record& record, std::string_view noteBlock) {
    for (int n = 1; n <= kRecordLines; ++n) {
        const std::string_view line = record.line(n);
        if (n == 3 && line == kBlankMarker) continue;
        if (line.find_first_not_of(std::string_view(" \0", 2)) != std::string_view::npos) return false;
    }
    for (int m = 1; m <= kMemoLines; ++m)
        if (record.memo(m).find_first_not_of(std::string_view(" \0", 2)) != std::string_view::npos) return false;
    return noteBodyOf(noteBlock).empty();
}

CardFileStamp stampOfCards(std::span<const std::string_view> pieces) {
    CardFileStamp stamp;
    // The length is the total byte count of all the pieces.
    for (std::string_view piece : pieces) stamp.length += piece.size();
    stamp.hash = contentHash(pieces);
    return stamp;
}

bool isPlainFileName(std::string_view name) {
    // A name with "/" is refused, so a file name never reaches outside the folder.
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    for (char ch : name)
        if (ch == '/' || static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) return false;
    return true;
}

std::string encodeSidecar(const SyncSidecar& sidecar) {
    std::string text = std::string(kHeader) + "\n";
    text += "stamp\t" + std::to_string(sidecar.stamp.length) + "\t" + hashText(sidecar.stamp.hash) + "\n";
    auto add = [&text](std::string_view kind, const SyncEntry& entry) {
        text += std::string(kind) + "\t" + encodeField(entry.uid) + "\t" + encodeDigest(entry.digest) + "\t" +
                encodeField(entry.vcfName) + "\t" + (entry.vcfHash ? hashText(*entry.vcfHash) : "") + "\n";
    };
    // Cards come before deleted entries, as decodeSidecar requires.
    for (const SyncEntry& entry : sidecar.entries) add("card", entry);
    for (const SyncEntry& entry : sidecar.deleted) add("deleted", entry);
    return text;
}

std::optional<SyncSidecar> decodeSidecar(std::string_view text, std::string& problem) {
    std::vector<std::string_view> lines = splitAt(text, '\n');
    // Text ending in a line end splits into a final empty part. Empty text leaves no lines and is
    // refused just below.
    if (lines.back().empty()) lines.pop_back();
    else {
        problem = "not ended by a line end";
        return std::nullopt;
    }
    if (lines.size() < 2 || lines[0] != kHeader) {
        problem = "not a sync sidecar of this program";
        return std::nullopt;
    }
    SyncSidecar sidecar;
    const std::vector<std::string_view> stamp = splitAt(lines[1], '\t');
    const std::string length = stamp.size() == 3 ? std::string(stamp[1]) : std::string();
    // At most 18 digits keeps std::stoull within 64 bits: 999999999999999999 is below 2^64.
    if (stamp.size() != 3 || stamp[0] != "stamp" || length.empty() || length.size() > 18 ||
        length.find_first_not_of("0123456789") != std::string::npos || !readHashText(stamp[2], sidecar.stamp.hash)) {
        problem = "line 2: no stamp";
        return std::nullopt;
    }
    sidecar.stamp.length = std::stoull(length);
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::vector<std::string_view> parts = splitAt(lines[i], '\t');
        std::optional<SyncEntry> entry = decodeEntry(parts);
        // splitAt always gives at least one part, so parts[0] is there even for an empty line.
        const bool deleted = parts[0] == "deleted";
        // Deleted cards are listed after the cards, and only those that had a UID.
        if (!entry || (parts[0] != "card" && !deleted) || (!deleted && !sidecar.deleted.empty()) ||
            (deleted && entry->uid.empty())) {
            problem = "line " + std::to_string(i + 1) + ": not an entry";
            return std::nullopt;
        }
        (deleted ? sidecar.deleted : sidecar.entries).push_back(std::move(*entry));
    }
    return sidecar;
}

}  // namespace quorva
