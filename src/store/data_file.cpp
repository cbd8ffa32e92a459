#include "store/data_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <fstream>

#include "platform/ascii_case.h"
#include "platform/files.h"
#include "shell/session_state.h"
#include "window/screen_helpers.h"

namespace quorva {

namespace {

constexpr std::string_view kTemporaryFile = "tempfile.$$$";
constexpr int kCopyChunk = 4096;

// Messages fit the message line inside the about box (19 columns).
constexpr std::string_view kSaveFailed = "ERROR - NOT SAVED! ";
constexpr std::string_view kOverLongFile = "Over 1002 Records! ";
constexpr std::string_view kUnreadableFile = "Can't Read File    ";

}  // namespace

std::string makeBaseName(std::string_view text) {
    std::string base;
    const std::size_t examined = std::min<std::size_t>(text.size(), 8);
    for (std::size_t i = 0; i < examined; ++i) {
        const char ch = upperAscii(text[i]);
        if (ch == '.') break;
        if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '_') base += ch;
    }
    return base.empty() ? "ADDRESS" : base;
}

std::string siblingName(std::string_view name, std::string_view extension) {
    const std::size_t keep = name.size() >= 3 ? name.size() - 3 : 0;
    return std::string(name.substr(0, keep)) + std::string(extension);
}

std::string readDefaultName(SessionState&) {
    touchFile(kDefaultFile);
    std::string name(8, ' ');
    const std::string content = readWholeFile(kDefaultFile);
    std::copy_n(content.begin(), std::min<std::size_t>(content.size(), 8), name.begin());
    return name;
}

void openDataFile(SessionState& s) {
    s.dataFileBase = makeBaseName(s.dataFileName);
    s.dataFileName = s.dataFileBase + ".QVR";
    s.dataFileTail.clear();
    touchFile(s.dataFileName);
    std::string content;
    s.unreadableDataFile = readWholeFile(s.dataFileName, content) ? std::string() : s.dataFileName;

    const int maxRecords = s.recordLimit + 1;
    const auto wholeRecords = static_cast<long long>(content.size() / kRecordSize);
    s.recordCount = static_cast<int>(std::min<long long>(wholeRecords, maxRecords));
    // Records the table cannot hold stay with the session and go back to disk
    // after the table on every save, so an over-long file loses nothing.
    if (wholeRecords > maxRecords)
        s.dataFileTail = content.substr(static_cast<std::size_t>(maxRecords) * kRecordSize,
                                        static_cast<std::size_t>(wholeRecords - maxRecords) * kRecordSize);

    if (s.recordCount > 0) {
        for (int k = 1; k <= s.recordCount; ++k)
            std::copy_n(content.data() + static_cast<std::size_t>(k - 1) * kRecordSize, kRecordSize,
                        s.records[k].bytes.data());
        makeBackups(s);
        s.modified = false;
    } else {
        const Record blank = makeBlankRecord();
        for (int n = 1; n <= kRecordLines; ++n) s.records[2].setLine(n, blank.line(n));
    }

    colourNormal(s);
    printAt(s, 10, 68, currentWorkingDirectory().substr(0, 12));
    printAt(s, 12, 68, s.dataFileName);
    s.currentRecord = 1;
}

bool saveDataFile(SessionState& s) {
    // A file that could not be read opened as empty: writing the table over it
    // would destroy cards the user has never seen.
    if (!s.unreadableDataFile.empty() && equalIgnoringCase(s.dataFileName, s.unreadableDataFile)) {
        showError(s, kSaveFailed);
        return false;
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(std::max(s.recordCount, 0)) * kRecordSize + s.dataFileTail.size());
    for (int k = 1; k <= s.recordCount; ++k) content.append(s.records[k].bytes.data(), kRecordSize);
    content += s.dataFileTail;

    // The old file is replaced only once the new one is complete on disk.
    const std::string error = replaceFileSafely(kTemporaryFile, s.dataFileName, content);
    if (!error.empty()) {
        showError(s, kSaveFailed);
        return false;
    }
    s.modified = false;
    return true;
}

void makeBackups(SessionState& s) {
    copyFile(s.dataFileName, siblingName(s.dataFileName, "$$L"));
    s.notesFileName = siblingName(s.dataFileName, "qvn");
    if (fileExists(s.notesFileName)) copyFile(s.notesFileName, siblingName(s.dataFileName, "$$N"));
}

void copyFile(const std::string& source, const std::string& destination) {
    if (!fileExists(source)) return;
    const std::string from = resolveName(source), to = resolveName(destination);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    // A backup is as private as the file it copies.
    struct stat info{};
    if (::stat(from.c_str(), &info) == 0) (void)::chmod(to.c_str(), info.st_mode & 07777);
    std::ifstream in(from, std::ios::binary);
    std::array<char, kCopyChunk> chunk{};
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0)
        out.write(chunk.data(), in.gcount());
}

void reportOpeningProblems(SessionState& s) {
    if (!s.unreadableDataFile.empty()) showError(s, kUnreadableFile);
    else if (!s.dataFileTail.empty()) showError(s, kOverLongFile);
}

}  // namespace quorva
