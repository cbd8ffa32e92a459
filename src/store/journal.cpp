#include "store/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>

#include "platform/atomic_file.h"
#include "platform/content_hash.h"
#include "platform/files.h"
#include "store/card_file_names.h"

namespace quorva {

namespace {

constexpr std::string_view kMagic = "QVJ2";
constexpr std::string_view kEnd = "E";

bool parseNumber(std::string_view text, int base, std::uint64_t& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

// The size and checksum of the regular file at `path` (no link followed);
// nothing when there is none, or (with `ownOnly`) when this user does not own it.
std::optional<ContentChecksum> checksumOfFile(const std::string& path, bool ownOnly) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info{};
    std::optional<ContentChecksum> sum;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (!ownOnly || info.st_uid == ::geteuid())) {
        sum.emplace();
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                sum.reset();
                break;
            }
            if (n == 0) break;
            sum->add({chunk, static_cast<std::size_t>(n)});
        }
    }
    ::close(fd);
    return sum;
}

bool holds(const std::optional<ContentChecksum>& sum, const JournalEntry& entry) {
    return sum && sum->size() == entry.size && sum->value() == entry.checksum;
}

// Only our own temporary files, each beside the file of the pair it replaces,
// each file of the pair at most once.
bool namesOnlyThePair(const std::vector<JournalEntry>& entries, const CardFileNames& names) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const JournalEntry& entry = entries[i];
        if (entry.target != names.dataTarget && entry.target != names.notes && entry.target != names.sidecar)
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (entries[j].target == entry.target) return false;
        const std::string directory = directoryOf(entry.target) + "/";
        if (!entry.temporary.starts_with(directory) ||
            !isTemporaryName(std::string_view(entry.temporary).substr(directory.size())))
            return false;
    }
    return true;
}

RollForward refused() { return {JournalOutcome::Refused, {}}; }
RollForward failed(std::error_code error) { return {JournalOutcome::Failed, error}; }

}  // namespace

void ContentChecksum::add(std::string_view bytes) {
    for (unsigned char byte : bytes) {
        hash_ ^= byte;
        hash_ *= 0x100000001b3ULL;
    }
    size_ += bytes.size();
}

std::string encodeJournal(std::span<const JournalEntry> entries) {
    const char nul = '\0';
    std::string text = std::string(kMagic) + nul;
    for (const JournalEntry& entry : entries)
        text += entry.temporary + nul + entry.target + nul + std::to_string(entry.size) + nul +
                hashText(entry.checksum) + nul;
    return text + std::string(kEnd) + nul;
}

std::optional<std::vector<JournalEntry>> decodeJournal(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\0', start)) != std::string_view::npos; start = end + 1)
        fields.push_back(text.substr(start, end - start));
    // Whole: the magic first, the end mark last, nothing after it.
    if (start != text.size() || fields.size() < 2 || fields.front() != kMagic || fields.back() != kEnd ||
        (fields.size() - 2) % 4 != 0)
        return std::nullopt;
    std::vector<JournalEntry> entries;
    for (std::size_t i = 1; i + 1 < fields.size(); i += 4) {
        JournalEntry entry{std::string(fields[i]), std::string(fields[i + 1])};
        if (entry.temporary.empty() || entry.target.empty() || !parseNumber(fields[i + 2], 10, entry.size) ||
            fields[i + 3].size() != 16 || !parseNumber(fields[i + 3], 16, entry.checksum))
            return std::nullopt;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::error_code retireJournal(std::span<const JournalEntry> entries, const std::string& journal) {
    // The renames reach the disk before the journal leaves it.
    PendingSyncs targets;
    for (const JournalEntry& entry : entries) targets.addDirectoryOf(entry.target);
    if (std::error_code error = targets.run()) return error;
    return removeDurably(journal);
}

RollForward rollForwardJournal(const CardFileNames& names) {
    struct stat info{};
    if (::lstat(names.journal.c_str(), &info) != 0) {
        if (errno == ENOENT) return {};
        return failed({errno, std::generic_category()});
    }
    // In a shared directory another user could plant a journal naming files
    // of their choice: only one this user wrote is read at all.
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) return refused();
    std::string text;
    if (std::error_code error = readOwnedFile(names.journal, text)) return failed(error);
    const std::optional<std::vector<JournalEntry>> entries = decodeJournal(text);
    if (!entries || !namesOnlyThePair(*entries, names)) return refused();

    // Each entry is waiting (its temporary is whole), done (the file of the
    // pair already holds its content) or lost (neither: a power failure took
    // the temporary's content or its name).
    std::vector<bool> waiting(entries->size());
    bool anyDone = false, anyLost = false;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const JournalEntry& entry = (*entries)[i];
        if (holds(checksumOfFile(entry.temporary, true), entry)) waiting[i] = true;
        else if (holds(checksumOfFile(entry.target, false), entry)) anyDone = true;
        else anyLost = true;
    }
    if (anyLost) {
        // Half the pair already in place and the other half gone: nothing
        // can make it whole. Left as it is, for the user to see.
        if (anyDone) return refused();
        // Nothing was renamed: the old pair stands whole. Our temporaries go
        // with the journal.
        for (const JournalEntry& entry : *entries) {
            struct stat temporary{};
            if (::lstat(entry.temporary.c_str(), &temporary) == 0 && S_ISREG(temporary.st_mode) &&
                temporary.st_uid == ::geteuid())
                ::unlink(entry.temporary.c_str());
        }
        if (std::error_code error = removeDurably(names.journal)) return failed(error);
        return {JournalOutcome::Discarded, {}};
    }
    for (std::size_t i = 0; i < entries->size(); ++i)
        if (waiting[i] && std::rename((*entries)[i].temporary.c_str(), (*entries)[i].target.c_str()) != 0)
            return failed({errno, std::generic_category()});
    if (std::error_code error = retireJournal(*entries, names.journal)) return failed(error);
    return {JournalOutcome::Finished, {}};
}

}  // namespace quorva
