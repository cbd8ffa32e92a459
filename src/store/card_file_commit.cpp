#include "store/card_file_commit.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <vector>

#include "platform/files.h"

namespace quorva {

namespace {

// Journal entries, fields ended by NUL bytes: "R" from to (rename), "D" name
// (remove); a last "E" entry shows the journal is whole.
struct JournalEntry {
    bool remove = false;
    std::string from;
    std::string to;
};

std::string encodeJournal(const std::vector<JournalEntry>& entries) {
    std::string text;
    for (const JournalEntry& entry : entries) {
        if (entry.remove) text += std::string("D\0", 2) + entry.to + '\0';
        else text += std::string("R\0", 2) + entry.from + '\0' + entry.to + '\0';
    }
    return text + std::string("E\0", 2);
}

std::optional<std::vector<JournalEntry>> decodeJournal(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
        fields.push_back(text.substr(start, end - start));
    std::vector<JournalEntry> entries;
    for (std::size_t i = 0; i < fields.size();) {
        if (fields[i] == "E") return entries;
        if (fields[i] == "D" && i + 1 < fields.size()) {
            entries.push_back({true, {}, fields[i + 1]});
            i += 2;
        } else if (fields[i] == "R" && i + 2 < fields.size()) {
            entries.push_back({false, fields[i + 1], fields[i + 2]});
            i += 3;
        } else {
            break;
        }
    }
    return std::nullopt;
}

// Every rename is tried before any directory is synced, so that a failing
// sync cannot leave the pair half renamed.
std::error_code applyJournal(const std::vector<JournalEntry>& entries) {
    for (const JournalEntry& entry : entries) {
        if (entry.remove) {
            if (::unlink(entry.to.c_str()) != 0 && errno != ENOENT) return {errno, std::generic_category()};
        } else if (::access(entry.from.c_str(), F_OK) == 0) {
            if (std::rename(entry.from.c_str(), entry.to.c_str()) != 0) return {errno, std::generic_category()};
        }
    }
    std::error_code error;
    for (const JournalEntry& entry : entries)
        if (std::error_code synced = syncDirectoryOf(entry.to); synced && !error) error = synced;
    return error;
}

// A temporary file of ours (writeTemporaryBeside) in the directory of `target`.
bool isOwnTemporaryFor(const std::string& path, const std::string& target) {
    const std::size_t slash = target.rfind('/');
    const std::string directory = slash == std::string::npos ? "./" : target.substr(0, slash + 1);
    if (path.size() <= directory.size() || path.compare(0, directory.size(), directory) != 0) return false;
    const std::string name = path.substr(directory.size());
    return name.size() == 24 && name.rfind(".qv-", 0) == 0 && name.ends_with(".tmp") &&
           name.find('/') == std::string::npos;
}

}  // namespace

std::error_code commitCardFiles(const CardFilesUpdate& update, FileIdentity& written) {
    std::vector<JournalEntry> entries;
    std::string notesTemporary;
    if (update.notesContent) {
        const TemporaryFile notes = writeTemporaryBeside(
            update.notesName, *update.notesContent, modeOfFile(update.notesName, update.dataMode));
        if (notes.error) return notes.error;
        notesTemporary = notes.path;
        entries.push_back({false, notes.path, update.notesName});
    } else {
        entries.push_back({true, {}, update.notesName});
    }
    const TemporaryFile data = writeTemporaryBeside(update.dataTarget, update.dataPieces, update.dataMode);
    if (data.error) {
        if (!notesTemporary.empty()) ::unlink(notesTemporary.c_str());
        return data.error;
    }
    entries.push_back({false, data.path, update.dataTarget});
    const std::optional<FileIdentity> dataIdentity = identityOf(data.path);

    // The commit point: once the journal stands under its name the new pair wins.
    const TemporaryFile journal = writeTemporaryBeside(update.journalName, encodeJournal(entries), update.dataMode);
    if (journal.error || std::rename(journal.path.c_str(), update.journalName.c_str()) != 0) {
        const std::error_code error = journal.error ? journal.error : std::error_code(errno, std::generic_category());
        if (!journal.path.empty()) ::unlink(journal.path.c_str());
        if (!notesTemporary.empty()) ::unlink(notesTemporary.c_str());
        ::unlink(data.path.c_str());
        return error;
    }
    if (dataIdentity) written = *dataIdentity;
    const std::error_code synced = syncDirectoryOf(update.journalName);
    // A rename that failed leaves the journal for the next save or opening to finish.
    if (std::error_code error = applyJournal(entries)) return error;
    const std::error_code removed = removeDurably(update.journalName);
    return synced ? synced : removed;
}

std::error_code rollForwardJournal(const std::string& journalName, const std::string& dataTarget,
                                   const std::string& notesName) {
    std::string text;
    struct stat info{};
    if (::lstat(journalName.c_str(), &info) != 0) return {};
    // Only a journal this user wrote is followed: in a shared directory
    // another user could plant one naming files of their choice.
    // It is passed over; the next commit replaces it.
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) return {};
    if (std::error_code error = readFileInto(journalName, text)) return error;
    // A journal is written whole, so one that is not, or that names other
    // files than the pair's own temporaries, is none of ours: it is passed over.
    const std::optional<std::vector<JournalEntry>> entries = decodeJournal(text);
    if (!entries) return {};
    for (const JournalEntry& entry : *entries)
        if ((entry.to != dataTarget && entry.to != notesName) || (!entry.remove && !isOwnTemporaryFor(entry.from, entry.to)))
            return {};
    if (std::error_code error = applyJournal(*entries)) return error;
    return removeDurably(journalName);
}

}  // namespace quorva
