#pragma once
// Every program-wide field in one place. Operations are free functions over a
// SessionState; tests build as many sessions as they like side by side.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "print/printer_connection.h"
#include "store/note_block.h"
#include "store/record.h"
#include "store/record_table.h"
#include "window/ui.h"

namespace quorva {

// Thrown to end the program; main and tests catch it.
struct ProgramEnd {
    int status = 0;
};

struct SessionState : Ui {
    explicit SessionState(Console& c) : Ui(c) {}

    // --- platform ---------------------------------------------------------
    std::string printerTarget = "|lpr -l";  // QUORVA_PRINTER: "|command", "pdf:PATH", or a device or file path
    std::optional<CalendarDate> fixedDate;  // tests pin the date here

    // --- shell --------------------------------------------------------------
    int currentRecord = 1;
    int recordCount = 0;
    int recordLimit = 1001;
    int menuChoice = 0;
    int fileMenuChoice = 0;
    int printMenuChoice = 0;
    int captureMenuChoice = 0;
    int quitChoice = 0;
    int menuColour = 23;
    std::string dataFileName = "ADDRESS.QVR";
    std::string dataFileBase = "ADDRESS";
    std::string lastLoadedName = "nothing";
    std::string currentDirectory;
    std::string loadedDirectory;
    int pickedIndex = 1;
    bool modified = false;
    int cursorBottomLine = 7;
    std::string searchText;
    std::string sortLine = " ";
    bool cardArrowToggle = false;

    // --- store --------------------------------------------------------------
    RecordTable records;
    // Records of an over-long data file beyond the table (kept whole for the next save).
    std::string dataFileTail;
    // A data file that could not be read when opened: saving must not replace it.
    std::string unreadableDataFile;
    // Held while this session is the one writer of its card file; not held when
    // another program had it first (the cards are shown but not written over).
    FileLock cardFileLock;
    // The data file as loaded or last saved (the file its name resolved to):
    // a save replaces nothing else.
    std::string dataFileOnDiskPath;
    std::optional<FileIdentity> dataFileOnDisk;
    // Length of the data file the "$$L" backup holds, -1 without a good backup.
    long long backupLength = -1;
    // The directory the card file was loaded from: files are written nowhere else.
    std::optional<FileIdentity> loadedDirectoryIdentity;
    // The notes file as the next save writes it, once a change (a new block, a
    // deleted card's note) must reach disk together with the data file.
    std::optional<std::string> notesImage;
    NoteLines noteLines{};  // 1..25 used
    int noteCount = 0;
    std::string notesFileName = "ADDRESS.qvn";
    std::string typedName = "        ";
    std::string fontFileName;

    // --- editor -------------------------------------------------------------
    Record editRecord;
    std::string editLine;
    int editColumn = 0;
    int lastKey = 0;
    std::string lastKeyText;  // the text of lastKey: one or two characters
    bool insertMode = false;
    bool memoVisible = false;
    bool helpVisible = false;
    std::string lineValueText;
    std::string fieldCopyBuffer;
    std::array<std::string, 5> recordCopyBuffer{};

    // --- printing -------------------------------------------------------------
    bool printAllLines = true;
    bool printAbandoned = false;
    bool fontDownloaded = false;
    int labelWidth = 29;
    int listingPage = 0;
    bool laserJob = false;
    int itemsOnPage = 0;
    int labelTop = 125;
    int labelRows = 10;
    int labelColumn = 2;
    int labelCopies = 0;
    bool phoneListLaser = false;
    PrinterConnection printer;  // open from a job's first byte to its end
};

}  // namespace quorva
