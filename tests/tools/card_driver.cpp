// Runs real saves, notes, deletions, backups and captures on the headless
// console in the current directory, for the tests that kill it, fail its file
// operations or run two of it at once.
//   card_driver cycle SEED COUNT   random work, each step saved (COUNT 0: forever)
//   card_driver faults             a fixed round of every write the program makes:
//                                  a note written in place, saves, backups, a
//                                  deletion, a capture and its rename, save-as
//   card_driver own NAME COUNT     saves NAME.QVR COUNT times, checking it each time
//   card_driver check              the card file on disk is consistent
//   card_driver opening            start-up alone: the message line and the
//                                  backup before and after the first key wait
//   card_driver scenario NAME      start-up, then one kind of write (save,
//                                  save-continue, note-in-place, new-note,
//                                  delete-note, capture, capture-rename,
//                                  save-as, hang-up,
//                                  two-saves, take-and-save: the store's own
//                                  opening and a save of the data file alone,
//                                  or none for the opening alone);
//                                  marks "done" for a trace once it succeeded
//                                  ("saved" for a save before the last)
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <random>
#include <string>

#include "notes/note_context.h"
#include "platform/files.h"
#include "platform/key_codes.h"
#include "platform/headless_console.h"
#include "shell/session_state.h"
#include "files/reopen_file.h"
#include "shell/startup.h"
#include "files/capture_dialogs.h"
#include "files/file_results.h"
#include "files/save_quit.h"
#include "store/card_file_save.h"
#include "store/data_file.h"
#include "store/note_block.h"
#include "notes/open_note.h"
#include "store/notes_file.h"
#include "store/notes_image.h"
#include "store/recovery_file.h"
#include "window/screen_helpers.h"
#include "records/record_commands.h"

using namespace quorva;

namespace {

std::string nameOf(const Record& record) { return std::string(record.line(1)).substr(0, 8); }

// Every card with a note finds a block whose first line is the card's name,
// and every block belongs to one card.
bool consistent(const SessionState& s, std::string& problem) {
    const std::string notes = readWholeFile(s.notesFileName);
    if (notes.size() % kNoteBlockSize != 0) return problem = "notes file not whole blocks", false;
    const int blocks = static_cast<int>(notes.size() / kNoteBlockSize);
    int linked = 0;
    for (int k = 1; k <= s.recordCount; ++k) {
        const int link = s.records[k].noteLink();
        if (link < kFirstNoteLink) continue;
        ++linked;
        const int number = link - (kFirstNoteLink - 1);
        if (number > blocks) return problem = "link past the notes: " + nameOf(s.records[k]), false;
        if (notes.substr(static_cast<std::size_t>(number - 1) * kNoteBlockSize, 8) != nameOf(s.records[k]))
            return problem = "card " + nameOf(s.records[k]) + " shows another note", false;
    }
    if (linked != blocks) return problem = "blocks without cards", false;
    const long long backup = fileLength(siblingName(s.dataFileName, "$$L"));
    if (backup > 0 && backup % kRecordSize != 0) return problem = "half backup", false;
    return true;
}

void addCardWithNote(SessionState& s, int serial) {
    char name[9];
    std::snprintf(name, sizeof name, "C%07d", serial);
    const int slot = ++s.recordCount;
    s.records[slot] = makeBlankRecord();
    s.records[slot].setLine(1, name);
    openNotesFile(s, s);
    if (s.noteCount >= kMaxNoteLink - kFirstNoteLink + 1 || holdNotesInMemory(s)) return;
    const int number = noteBlocksIn(*s.notesImage) + 1;
    NoteLines lines{};
    lines[1] = name;
    putNoteBlock(*s.notesImage, number, encodeNoteBlock(lines));
    s.records[slot].setNoteLink(static_cast<std::uint8_t>(number + kFirstNoteLink - 1));
}

void deleteCardWithNote(SessionState& s, std::mt19937& random) {
    for (int tries = 0; tries < 20 && s.recordCount > 1; ++tries) {
        s.currentRecord = 1 + static_cast<int>(random() % static_cast<unsigned>(s.recordCount));
        if (s.records[s.currentRecord].hasNote()) {
            deleteRecord(s, s, s, s);
            return;
        }
    }
}

void startWithoutKeys(SessionState& s) {
    s.fixedDate = CalendarDate{1993, 6, 6};
    startUp(s, "");
}

// Start-up and the program's first wait for a key, where the backups made at
// opening are synced (the key itself is dropped).
void start(SessionState& s, HeadlessConsole& console) {
    startWithoutKeys(s);
    console.pushKey(' ');
    (void)console.readInput();
}

int cycle(unsigned seed, long count) {
    std::mt19937 random(seed);
    for (long step = 0; count == 0 || step < count; ++step) {
        HeadlessConsole console;
        SessionState s(console);
        start(s, console);
        std::string problem;
        if (!consistent(s, problem)) return std::printf("INCONSISTENT %s\n", problem.c_str()), 1;
        if (s.recordCount == 1 && s.records[1].line(1).substr(0, 1) != "C") s.recordCount = 0;
        const unsigned what = random() % 4;
        // Grows, but stays within the table (cards past it are not checked here).
        if ((what < 2 && s.recordCount < 900) || s.recordCount < 3) addCardWithNote(s, static_cast<int>(seed * 1000 + step));
        else if (what == 2) deleteCardWithNote(s, random);
        if (!saveDataFile(s, s)) return std::printf("SAVE FAILED %s\n", console.textAt(23, 3, 19).c_str()), 1;
        if (what == 3) makeBackups(s, s);
    }
    return 0;
}

// An operation either works or says so on the message line; a second try
// (the fault happens once) works.
bool attempt(SessionState& s, HeadlessConsole& console, const char* what,
             const std::function<bool(SessionState&)>& operation) {
    printAt(s, 23, 3, std::string(19, ' '));
    if (operation(s)) return true;
    const std::string message = console.textAt(23, 3, 19);
    std::printf("%s failed: [%s]\n", what, message.c_str());
    if (message == std::string(19, ' ')) return std::printf("NO MESSAGE for %s\n", what), false;
    if (!operation(s)) return std::printf("RETRY FAILED for %s\n", what), false;
    return true;
}

bool messageShown(HeadlessConsole& console) { return console.textAt(23, 3, 19) != std::string(19, ' '); }

// Opens the first card's note in the note editor as edit mode does, adds a line below the name
// and leaves: the block is written back in place in the notes file.
bool editNoteInPlace(SessionState& s, HeadlessConsole& console, const std::string& text) {
    for (s.currentRecord = 1; s.currentRecord <= s.recordCount; ++s.currentRecord)
        if (s.records[s.currentRecord].hasNote()) break;
    if (s.currentRecord > s.recordCount) return std::printf("NO NOTE TO EDIT\n"), false;
    s.editRecord = s.records[s.currentRecord];
    console.pushKey(keys::Down);
    console.pushText(text);
    console.pushKey(keys::F5);  // closes the editor
    openNote(NoteContext{s, s, s, s, s});
    console.script.clear();
    // Without the writer's lock (its taking failed at start-up) the note waits
    // in memory for the next save, like any change of the notes' shape.
    const bool held = s.notesImage && s.notesImage->find(text) != std::string::npos;
    return held || readWholeFile(s.notesFileName).find(text) != std::string::npos;
}

// Gives the capture file a name of its own through the Capture Menu's dialog.
bool renameCapture(SessionState& s, HeadlessConsole& console, const std::string& base) {
    const std::string captured = readWholeFile("CAPTURE.QVR");
    console.pushText(base);
    console.pushKey(keys::Enter);
    renameCaptureFile(s, s, s);
    console.script.clear();
    return !fileExists("CAPTURE.QVR") && readWholeFile(base + ".QVR") == captured;
}

int faults() {
    HeadlessConsole console;
    SessionState s(console);
    start(s, console);  // backups at opening
    if (s.recordCount > 0 && s.backupLength < 0 && !messageShown(console))
        return std::printf("NO MESSAGE for backup at opening\n"), 1;
    if (s.recordCount == 1 && s.records[1].line(1).substr(0, 1) != "C") s.recordCount = 0;
    // First, while the notes are only on disk: a note written back in place.
    int edits = 0;
    bool good = attempt(s, console, "note in place", [&](SessionState& t) {
        return editNoteInPlace(t, console, "edited " + std::to_string(++edits));
    });
    addCardWithNote(s, 900001);
    good = good && attempt(s, console, "save", [](SessionState& t) { return saveDataFile(t, t); });
    good = good && attempt(s, console, "save and continue", [](SessionState& t) {
        if (!saveDataFile(t, t)) return false;
        t.backupLength = -1;
        makeBackups(t, t);
        return t.backupLength >= 0;
    });
    s.currentRecord = 1;
    deleteRecord(s, s, s, s);
    good = good && attempt(s, console, "delete", [](SessionState& t) { return saveDataFile(t, t); });
    good = good && attempt(s, console, "capture", [](SessionState& t) {
        const long long before = fileLength("CAPTURE.QVR");
        captureRecord(t, t);
        return fileLength("CAPTURE.QVR") == std::max(0LL, before) + kRecordSize;
    });
    good = good && attempt(s, console, "capture rename", [&](SessionState& t) {
        // A rename that was done before its failure was told leaves nothing to retry.
        return renameCapture(t, console, "CAPTURED") || fileExists("CAPTURED.QVR");
    });
    std::string problem;
    if (!consistent(s, problem)) return std::printf("INCONSISTENT %s\n", problem.c_str()), 1;
    good = good && attempt(s, console, "save as", [](SessionState& t) {
        t.dataFileName = "SAVEDAS.QVR";
        return saveDataFile(t, t);
    });
    if (good && readWholeFile("SAVEDAS.QVR") != readWholeFile("ADDRESS.QVR"))
        return std::printf("SAVE AS WROTE OTHER CARDS\n"), 1;
    return good ? 0 : 1;
}

// Marks a point of the run in a trace being recorded (tests/tools/write_trace.cpp);
// nothing when none is.
void mark(const char* text) {
    using Mark = void (*)(const char*);
    if (const auto set = reinterpret_cast<Mark>(::dlsym(RTLD_DEFAULT, "quorva_trace_mark"))) set(text);
}

bool deleteFirstCardWithNote(SessionState& s) {
    for (s.currentRecord = 1; s.currentRecord <= s.recordCount; ++s.currentRecord)
        if (s.records[s.currentRecord].hasNote()) {
            deleteRecord(s, s, s, s);
            return true;
        }
    return false;
}

// The store's own opening and save, as the command-line modes use them: the
// card file taken (an earlier journal finished), then its first card changed
// and saved alone.
int takeAndSave() {
    const CardFileNames names = cardFileNamesOf("ADDRESS");
    FileLock lock;
    const CardFileTaken taken = takeCardFile(names, lock, std::chrono::system_clock::now());
    if (!taken.writer()) return std::printf("NOT TAKEN\n"), 1;
    std::string data = readWholeFile(names.dataTarget);
    CardFileSave save;
    save.dataOnDisk = identityOf(names.dataTarget);
    data.replace(0, 5, "SAVED");
    save.content.data = {data};
    if (saveCardFile(names, lock, save).status != SaveStatus::Saved) return std::printf("NOT SAVED\n"), 1;
    mark("done");
    return 0;
}

int scenario(const std::string& name) {
    if (name == "take-and-save") return takeAndSave();
    HeadlessConsole console;
    SessionState s(console);
    start(s, console);
    bool done = true;
    if (name == "save") {
        s.records[1].setLine(2, "saved");
        done = saveDataFile(s, s);
    } else if (name == "save-continue") {
        s.records[1].setLine(2, "saved and continued");
        done = saveDataFile(s, s);
        makeBackups(s, s);
        done = done && s.backupLength >= 0;
    } else if (name == "note-in-place") {
        done = editNoteInPlace(s, console, "in place");
    } else if (name == "new-note") {
        addCardWithNote(s, 777);
        done = saveDataFile(s, s);
    } else if (name == "delete-note") {
        done = deleteFirstCardWithNote(s) && saveDataFile(s, s);
    } else if (name == "capture") {
        s.currentRecord = 2;
        captureRecord(s, s);
        done = fileLength("CAPTURE.QVR") == kRecordSize;
    } else if (name == "capture-rename") {
        s.currentRecord = 2;
        captureRecord(s, s);
        done = renameCapture(s, console, "CAPTURED");
    } else if (name == "save-as") {
        console.pushKeys({keys::Down, keys::Down, keys::Enter});
        console.pushText("NEW");
        console.pushKey(keys::Enter);
        saveQuitChoice(s, s, s, Leaving::Program);
        done = s.quitChoice == 3;
    } else if (name == "hang-up") {
        s.records[1].setLine(2, "not saved");
        addCardWithNote(s, 888);
        done = deleteFirstCardWithNote(s) && !writeRecoveryFile(s).error;
    } else if (name == "two-saves") {
        addCardWithNote(s, 999);
        done = saveDataFile(s, s);
        mark("saved");
        s.records[1].setLine(2, "saved again");
        done = done && saveDataFile(s, s);
    } else if (name != "none") {
        return std::printf("UNKNOWN SCENARIO %s\n", name.c_str()), 2;
    }
    if (!done) return std::printf("FAILED [%s]\n", console.textAt(23, 3, 19).c_str()), 1;
    mark("done");
    return 0;
}

int own(const std::string& name, long count) {
    for (long step = 0; step < count; ++step) {
        HeadlessConsole console;
        SessionState s(console);
        s.dataFileName = name + ".QVR";
        s.records.reset(s.recordLimit);
        openDataFile(s);
        s.recordCount = 1 + static_cast<int>(step % 5);
        for (int k = 1; k <= s.recordCount; ++k) {
            s.records[k] = makeBlankRecord();
            s.records[k].setLine(1, name);
        }
        if (!saveDataFile(s, s)) return std::printf("SAVE FAILED %s\n", console.textAt(23, 3, 19).c_str()), 1;
        const std::string bytes = readWholeFile(name + ".QVR");
        for (std::size_t at = 0; at < bytes.size(); at += kRecordSize)
            if (bytes.compare(at, name.size(), name) != 0) return std::printf("FOREIGN CARDS in %s\n", name.c_str()), 1;
    }
    return 0;
}

int check() {
    HeadlessConsole console;
    SessionState s(console);
    start(s, console);
    std::string problem;
    if (!consistent(s, problem)) return std::printf("INCONSISTENT %s\n", problem.c_str()), 1;
    std::printf("OK %d\n", s.recordCount);
    return 0;
}

int opening() {
    HeadlessConsole console;
    SessionState s(console);
    startWithoutKeys(s);
    std::printf("first screen [%s] backup %lld\n", console.textAt(23, 3, 19).c_str(), s.backupLength);
    std::fflush(stdout);  // ahead of anything the fault shim writes
    console.pushKey(' ');
    (void)console.readInput();
    std::printf("first key [%s] backup %lld\n", console.textAt(23, 3, 19).c_str(), s.backupLength);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "cycle" && argc > 3) return cycle(static_cast<unsigned>(std::atol(argv[2])), std::atol(argv[3]));
        if (mode == "faults") return faults();
        if (mode == "own" && argc > 3) return own(argv[2], std::atol(argv[3]));
        if (mode == "check") return check();
        if (mode == "opening") return opening();
        if (mode == "scenario" && argc > 2) return scenario(argv[2]);
    } catch (const ScriptEnd&) {
        std::printf("UNEXPECTED KEY WAIT\n");
        return 1;
    }
    std::fprintf(stderr, "usage: card_driver cycle SEED COUNT | faults | own NAME COUNT | check | opening | scenario NAME\n");
    return 2;
}
