#include "store/stale_temporaries.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "store/card_file_names.h"
#include "store/journal.h"

namespace quorva {

namespace {

// A save writes and renames its temporaries within moments; one older than
// this is no other program's save in progress.
constexpr std::chrono::seconds kInUseAtMost{10};

std::chrono::system_clock::time_point modifiedAt(const struct stat& info) {
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
}

// The temporaries the journals among `files` of `directory` name (any card file's).
void addJournalled(const std::string& directory, const std::vector<std::string>& files, std::set<std::string>& kept) {
    for (const std::string& name : files) {
        if (!name.ends_with(".$$J")) continue;
        std::string text;
        if (readOwnedFile(directory + "/" + name, text)) continue;
        if (const std::optional<std::vector<JournalEntry>> entries = decodeJournal(text))
            for (const JournalEntry& entry : *entries) kept.insert(entry.temporary);
    }
}

}  // namespace

void removeStaleTemporaries(const CardFileNames& names, std::chrono::system_clock::time_point runStarted) {
    const auto cutoff = std::min(runStarted, std::chrono::system_clock::now() - kInUseAtMost);
    // Each directory listed once: its journals are read before any temporary goes.
    std::map<std::string, std::vector<std::string>> listings;
    for (const std::string& directory : {directoryOf(names.data), directoryOf(names.dataTarget)})
        if (!listings.contains(directory)) listings.emplace(directory, regularFilesIn(directory));
    std::set<std::string> journalled;
    for (const auto& [directory, files] : listings) addJournalled(directory, files, journalled);
    for (const auto& [directory, files] : listings) {
        for (const std::string& name : files) {
            if (!isTemporaryName(name)) continue;
            const std::string path = directory + "/" + name;
            struct stat info{};
            if (journalled.count(path) || ::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
                info.st_uid != ::geteuid() || modifiedAt(info) >= cutoff)
                continue;
            ::unlink(path.c_str());
        }
    }
}

}  // namespace quorva
