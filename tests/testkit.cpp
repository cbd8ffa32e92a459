/*
 * Provides the fixtures for scenario tests: a scratch directory the process moves into and later
 * removes, a file size limit that is undone on destruction, builders and readers for record data
 * files, and a session that runs start-up and the main loop on the headless console. SessionTest's
 * members are built in declaration order, so the scratch directory exists and is the current
 * directory before the console and session are made. That lets the constructor point the printer
 * into the directory. runProgram and resume turn the two exceptions that stop a run into a
 * boolean.
 */
#include "testkit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell/startup.h"
#include "shell/main_loop.h"

namespace quorva::testkit {

ScratchDirectory::ScratchDirectory() {
    // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is held in a
    // writable std::string.
    std::string pattern = (std::filesystem::temp_directory_path() / "quorva-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    // The old directory is saved before the change so the destructor can return to it.
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // Leaves the directory before deleting it, and uses error codes so the destructor never
    // throws.
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

FileSizeLimit::FileSizeLimit(unsigned long long bytes) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is saved and changed; the hard limit is written back as it was read.
    previousSoft_ = limit.rlim_cur;
    // Without this the first write past the limit would end the test program.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = previousSoft_;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The handler is restored after the limit, so no write in between can end the process.
    std::signal(SIGXFSZ, previousHandler_);
}

Record card(std::initializer_list<std::string> lines, std::initializer_list<std::string> memos,
            std::uint8_t noteLink) {
    Record record;
    // Every line and memo is blanked first, so any the caller leaves out stay empty.
    for (int n = 1; n <= kRecordLines; ++n) record.setLine(n, "");
    for (int m = 1; m <= kMemoLines; ++m) record.setMemo(m, "");
    int n = 1;
    for (const std::string& line : lines) record.setLine(n++, line);
    int m = 1;
    for (const std::string& memo : memos) record.setMemo(m++, memo);
    record.setNoteLink(noteLink);
    return record;
}

void writeDataFile(const std::string& name, const std::vector<Record>& records) {
    std::string bytes;
    for (const Record& record : records) bytes.append(record.bytes.data(), record.bytes.size());
    writeFile(name, bytes);
}

std::vector<Record> readDataFile(const std::string& name) {
    const std::string bytes = readFile(name);
    // Integer division drops a trailing partial record, so 2.5 records of bytes give 2 records.
    std::vector<Record> records(bytes.size() / kRecordSize);
    for (std::size_t i = 0; i < records.size(); ++i)
        std::copy_n(bytes.data() + i * kRecordSize, kRecordSize, records[i].bytes.data());
    return records;
}

void writeFile(const std::string& name, const std::string& content) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

SessionTest::SessionTest() : s(console) {
    s.fixedDate = CalendarDate{1993, 6, 6};
    s.printerTarget = dir.path() + "/printer.out";
}

// A ScriptEnd (the key script used up) gives false, a ProgramEnd gives true, and any other
// exception reaches the test.
bool SessionTest::runProgram(const std::string& commandTail) {
    try {
        startUp(s, commandTail);
        mainLoop(s);
    } catch (const ScriptEnd&) {
        return false;
    } catch (const ProgramEnd&) {
        return true;
    }
}

// Skips start-up, so the session keeps the state of the earlier run.
bool SessionTest::resume() {
    try {
        mainLoop(s);
    } catch (const ScriptEnd&) {
        return false;
    } catch (const ProgramEnd&) {
        return true;
    }
}

std::string SessionTest::printerBytes() const { return readFile(dir.path() + "/printer.out"); }

}  // namespace quorva::testkit
