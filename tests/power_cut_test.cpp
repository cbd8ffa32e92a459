// A power failure at any moment of any kind of write: every write the program
// makes is recorded (tests/tools/write_trace.cpp), and for every point of the
// recording every state the disk may be left in (what was not yet synced
// lost or kept, tests/power_cut_model.h) is opened with the program's own
// reader. Each card file must open as its old pair or its new pair whole,
// the new one once the program has said the write is done; a journal left
// must be finished, never undone; no other file may be half written.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "power_cut_model.h"
#include "store/card_file.h"
#include "store/card_file_names.h"
#include "store/data_file.h"
#include "store/journal.h"
#include "store/note_block.h"
#include "testkit.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;
using powercut::CrashPoint;
using powercut::DiskState;

struct TracedRun {
    int status = -1;
    std::string output;
    DiskState before;
    DiskState after;
    std::string trace;
};

// Runs `argv` in `root`/card with every write recorded.
TracedRun runTraced(const std::string& root, const std::vector<std::string>& argv) {
    TracedRun run;
    run.before = powercut::readTree(root);
    const std::string trace = root + "-trace", output = root + "-output";
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir((root + "/card").c_str()) != 0) ::_exit(126);
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::setenv("QUORVA_TRACE", trace.c_str(), 1);
        ::setenv("LD_PRELOAD", QUORVA_WRITE_TRACE, 1);
        // The recorder is loaded ahead of the sanitizer runtime of a sanitized build.
        const char* asan = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":verify_asan_link_order=0").c_str(), 1);
        std::vector<char*> args;
        for (const std::string& word : argv) args.push_back(const_cast<char*>(word.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.after = powercut::readTree(root);
    run.trace = testkit::readFile(trace);
    run.output = testkit::readFile(output);
    fs::remove(trace);
    fs::remove(output);
    return run;
}

std::string block(const std::string& firstLine) {
    NoteLines lines{};
    lines[1] = firstLine;
    return encodeNoteBlock(lines);
}

std::string cardName(int n) {
    char name[9];
    std::snprintf(name, sizeof name, "C%07d", n);
    return name;
}

// A card file of four cards, the first three with notes.
void writeCards(const std::string& dataPath, const std::string& notesPath) {
    std::vector<Record> cards;
    std::string notes;
    for (int n = 1; n <= 4; ++n) {
        cards.push_back(testkit::card({cardName(n)}, {}, n <= 3 ? static_cast<std::uint8_t>(kFirstNoteLink + n - 1)
                                                                 : kBlankNoteLink));
        if (n <= 3) notes += block(cardName(n));
    }
    testkit::writeDataFile(dataPath, cards);
    testkit::writeFile(notesPath, notes);
}

bool isTemporary(const std::string& path) { return isTemporaryName(fs::path(path).filename().string()); }
bool endsWith(const std::string& text, std::string_view end) { return text.ends_with(end); }

// A card file's pair as it reads: data bytes, notes bytes (none = empty).
using Pair = std::pair<std::string, std::string>;

struct Scenario {
    std::string name;
    std::vector<std::string> command;
    // The card files, in the order their new pairs must reach the disk.
    std::vector<std::string> cardFiles = {"ADDRESS"};
    bool linkedDataFile = false;  // ADDRESS.QVR a link into another directory
    bool doneAtExit = false;      // the command tells success by its exit status alone
    // Made in the card file's directory before the run.
    std::function<void()> prepare = [] {};
};

class PowerCutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Every state is written and opened: in memory that costs little.
        if (fs::is_directory("/dev/shm")) ::setenv("TMPDIR", "/dev/shm", 1);
    }

    std::string root() const { return dir.path() + "/disk"; }

    // Puts `state` on disk where the run was made (a journal names its files
    // by their full paths) and opens `base` as the program does: the pair
    // it then holds, and what the opening did with a journal.
    std::pair<Pair, JournalOutcome> open(const DiskState& state, const std::string& base) {
        fs::remove_all(root());
        powercut::writeTree(root(), state);
        const fs::path previous = fs::current_path();
        fs::current_path(root() + "/card");
        JournalOutcome journal;
        Pair pair;
        {
            CardFile file;
            file.records.reset(file.recordLimit);
            file.dataFileName = base + ".QVR";
            openDataFile(file);
            journal = file.openingJournal;
            const CardFileNames names = cardFileNamesOf(base);
            pair = {readWholeFile(names.dataTarget), readWholeFile(names.notes)};
            if (fs::exists(names.journal)) journal = JournalOutcome::Refused;
        }
        fs::current_path(previous);
        return {pair, journal};
    }

    // What is wrong with `state` at a point after `reported` writes were
    // told done (the last of them being the whole run when `finished`), or "".
    std::string problemsOf(const Scenario& scenario, const TracedRun& run, const CrashPoint& point,
                           const DiskState& state, std::size_t reported, bool finished) {
        std::ostringstream problems;
        std::set<std::string> paths;
        for (const DiskState* tree : {&run.before, &run.after, &state})
            for (const auto& [path, content] : tree->files) paths.insert(path);
        for (const std::string& path : paths) {
            if (isTemporary(path) || endsWith(path, ".$$K") || endsWith(path, ".$$J")) continue;
            auto in = [&](const DiskState& tree) -> std::optional<std::string> {
                const auto file = tree.files.find(path);
                if (file == tree.files.end()) return std::nullopt;
                return file->second;
            };
            const std::optional<std::string> now = in(state);
            if (finished && now != in(run.after)) problems << path << " is not what the finished run left; ";
            if (!now || now == in(run.before) || now == in(run.after) || point.wholeContents->count(*now)) continue;
            if (endsWith(path, ".QVR") && now->empty()) continue;  // a name taken for a file not yet written
            problems << path << " is half written (" << now->size() << " bytes); ";
        }

        // Later card files in the list are written after earlier ones.
        bool laterPairNewer = false;
        for (auto base = scenario.cardFiles.rbegin(); base != scenario.cardFiles.rend(); ++base) {
            // The journal lies with the pair: beside the file a linked card file leads to.
            const bool journalLeft = state.files.count((scenario.linkedDataFile ? "other/" : "card/") + *base + ".$$J") != 0;
            const auto [pair, journal] = open(state, *base);
            const std::vector<Pair>& pairs = versions.at(*base);
            if (journal != (journalLeft ? JournalOutcome::Finished : JournalOutcome::None))
                problems << *base << ": a journal " << (journalLeft ? "left" : "none") << ", the opening did "
                         << static_cast<int>(journal) << "; ";
            const auto found = std::find(pairs.begin(), pairs.end(), pair);
            if (found == pairs.end()) {
                problems << *base << ": not a pair any write made; ";
                continue;
            }
            const std::size_t version = static_cast<std::size_t>(found - pairs.begin());
            if (version < std::min(reported, pairs.size() - 1))
                problems << *base << ": pair " << version << " though " << reported << " writes were told done; ";
            if (laterPairNewer && version == 0 && pairs.size() > 1)
                problems << *base << ": still old while a card file written after it is new; ";
            laterPairNewer = laterPairNewer || version > 0;
        }
        return problems.str();
    }

    void check(const Scenario& scenario) {
        SCOPED_TRACE(scenario.name);
        fs::remove_all(root());
        fs::create_directories(root() + "/card");
        if (scenario.linkedDataFile) {
            fs::create_directories(root() + "/other");
            writeCards(root() + "/other/ADDRESS.QVR", root() + "/card/ADDRESS.qvn");
            fs::create_symlink("../other/ADDRESS.QVR", root() + "/card/ADDRESS.QVR");
        } else {
            writeCards(root() + "/card/ADDRESS.QVR", root() + "/card/ADDRESS.qvn");
        }
        {
            const fs::path previous = fs::current_path();
            fs::current_path(root() + "/card");
            scenario.prepare();
            fs::current_path(previous);
        }
        const TracedRun run = runTraced(root(), scenario.command);
        ASSERT_EQ(run.status, 0) << run.output;
        ASSERT_FALSE(run.trace.empty()) << "the recorder must have been loaded";

        // Each card file's pairs in the order the run wrote them: as it read
        // before, at each write the run told done, and at the end.
        std::size_t records = 0;
        powercut::replayTrace(root(), run.before, run.trace, [&](const CrashPoint& point) { records = point.record; });
        auto reportedAt = [&](const CrashPoint& point) {
            std::size_t reported = 0;
            for (const std::string& mark : point.marks) reported += mark == "saved" || mark == "done";
            return reported + (scenario.doneAtExit && point.record == records ? 1 : 0);
        };
        versions.clear();
        for (const std::string& base : scenario.cardFiles) versions[base] = {open(run.before, base).first};
        std::size_t reportedBefore = 0;
        powercut::replayTrace(root(), run.before, run.trace, [&](const CrashPoint& point) {
            if (reportedAt(point) == reportedBefore) return;
            reportedBefore = reportedAt(point);
            for (const std::string& base : scenario.cardFiles) versions[base].push_back(open(point.current, base).first);
        });
        for (const std::string& base : scenario.cardFiles) {
            std::vector<Pair>& pairs = versions[base];
            pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
            ASSERT_EQ(pairs.back(), open(run.after, base).first) << base << ": the last write told done is the run's end";
        }

        std::set<std::tuple<DiskState, std::size_t, bool>> seen;
        int failures = 0;
        powercut::replayTrace(root(), run.before, run.trace, [&](const CrashPoint& point) {
            const std::size_t reported = reportedAt(point);
            const bool finished = reported == reportedBefore;
            for (const DiskState& state : point.states) {
                if (!seen.insert({state, reported, finished}).second || failures >= 3) continue;
                const std::string problems = problemsOf(scenario, run, point, state, reported, finished);
                if (!problems.empty()) {
                    ++failures;
                    ADD_FAILURE() << "power cut after record " << point.record << " (" << reported
                                  << " writes told done): " << problems;
                }
            }
        });
        EXPECT_GT(seen.size(), 4u) << "the states of " << records << " records";
        fs::remove_all(root());
    }

    testkit::ScratchDirectory dir;
    std::map<std::string, std::vector<Pair>> versions;
};

std::vector<std::string> driver(const std::string& name) { return {QUORVA_CARD_DRIVER, "scenario", name}; }

TEST_F(PowerCutTest, ASaveAndASaveFileAndContinue) {
    check({"save", driver("save")});
    check({"save and continue", driver("save-continue")});
    Scenario withoutNotes{"save and continue without notes", driver("save-continue")};
    withoutNotes.prepare = [] { fs::remove("ADDRESS.qvn"); };
    check(withoutNotes);
}

TEST_F(PowerCutTest, ANoteWrittenInPlaceAndANewNoteSavedWithTheCards) {
    check({"note in place", driver("note-in-place")});
    check({"new note", driver("new-note")});
}

TEST_F(PowerCutTest, ADeletionWithANote) { check({"deletion", driver("delete-note")}); }

TEST_F(PowerCutTest, ACaptureAndTheCaptureFileGivenANameOfItsOwn) {
    check({"capture", driver("capture")});
    check({"capture renamed", driver("capture-rename")});
}

TEST_F(PowerCutTest, ASaveUnderANewNameAtQuitPutsTheOldFileBackOnlyOnceTheNewIsSaved) {
    check({"save-as", driver("save-as"), {"NEW", "ADDRESS"}});
}

TEST_F(PowerCutTest, TheRecoveryPairWrittenAtAHangUp) {
    check({"hang-up", driver("hang-up"), {"RECOVER1", "ADDRESS"}});
}

TEST_F(PowerCutTest, AnImport) {
    testkit::writeFile(dir.path() + "/in.vcf",
                       "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Imported Person\r\nNOTE:a note\r\nEND:VCARD\r\n");
    check({"import", {QUORVA_PROGRAM, "--import", dir.path() + "/in.vcf"}, {"ADDRESS"}, false, true});
}

// The data file a link into another directory: its temporary lies there,
// and that directory too must be synced before the journal counts.
TEST_F(PowerCutTest, SavesOfACardFileLinkedIntoAnotherDirectory) {
    check({"linked, two saves", driver("two-saves"), {"ADDRESS"}, true});
}

// An earlier run was cut off after its commit: the opening finishes it, and
// the journal's removal reaches the disk before the next save changes the pair.
TEST_F(PowerCutTest, AnOpeningThatFinishesAnEarlierSaveBeforeTheNextSave) {
    Scenario scenario{"journal left", driver("take-and-save"), {"ADDRESS"}, true};
    scenario.prepare = [] {
        const CardFileNames names = cardFileNamesOf("ADDRESS");
        std::vector<JournalEntry> entries;
        for (const auto& [target, content] :
             {std::pair{names.notes, block("journalled 1") + block("journalled 2")},
              std::pair{names.dataTarget, readWholeFile(names.dataTarget).substr(0, 2 * kRecordSize)}}) {
            const TemporaryFile temporary = writeTemporaryBeside(target, content, kPrivateFileMode);
            ASSERT_FALSE(temporary.error);
            ContentChecksum sum;
            sum.add(content);
            entries.push_back({temporary.path, target, sum.size(), sum.value()});
        }
        testkit::writeFile(names.journal, encodeJournal(entries));
    };
    check(scenario);
}

}  // namespace
}  // namespace quorva
