#include "shell/startup.h"

#include <string>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/float_maths.h"
#include "platform/leading_number.h"
#include "files/reopen_file.h"
#include "shell/session_state.h"
#include "store/data_file.h"
#include "files/file_messages.h"
#include "store/recovery_file.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"

namespace quorva {

namespace {

// The backups made at start-up reach the disk once the first screen is out.
// Until then they are whole but could be lost to a power failure; should
// their syncs fail, the session has no backup, and says so as it does for a
// backup it could not make: the message line then reads as it would have had
// the failure come at opening (the backup message, then any `notice` shown
// after it).
void finishOpeningBackups(SessionState& s, PendingSyncs& syncs, const std::string& notice) {
    if (!syncs.run()) return;
    s.backupLength = -1;
    // Drawn while a key is awaited: the cursor and colour stay as that wait left them.
    Screen& screen = s.console.screen;
    const int row = screen.cursorRow, column = screen.cursorColumn;
    const bool visible = screen.cursorVisible;
    const auto colour = s.textColour;
    showError(s, kBackupFailed);
    if (!notice.empty()) showError(s, notice);
    screen.cursorRow = row;
    screen.cursorColumn = column;
    screen.cursorVisible = visible;
    s.textColour = colour;
}

}  // namespace

int menuColourFromCommandLine(const std::string& commandTail) {
    const double value = leadingNumber(commandTail);
    if (!(value > 0 && value <= 32000)) return 23;
    return static_cast<int>(nearestInteger(value));  // halves to even
}

void startUp(SessionState& s, const std::string& commandTail) {
    s.records.reset(0);
    s.menuColour = menuColourFromCommandLine(commandTail);
    // No video adapter to ask: behave as on a colour display.
    s.cursorBottomLine = 7;
    for (std::string& line : s.recordCopyBuffer) line = std::string(kLineWidth, ' ');
    s.recordLimit = 1001;
    s.lastLoadedName = "nothing";
    s.fontDownloaded = false;
    s.pickedIndex = 1;
    s.currentRecord = 1;
    s.loadedDirectory = currentWorkingDirectory();
    s.currentDirectory = s.loadedDirectory;
    initWindowLayer(s, 5);
    s.dataFileBase = makeBaseName(readDefaultName());
    s.dataFileName = s.dataFileBase + ".QVR";
    PendingSyncs syncs;
    reopenIfChanged(s, s, s, s, &syncs);
    // Told after any trouble with opening the file: that trouble is told again at every opening.
    const std::string notice = takeRecoveryNotice();
    if (!notice.empty()) showError(s, notice);
    if (!syncs.empty())
        s.console.whenShown([&s, syncs = std::move(syncs), notice]() mutable { finishOpeningBackups(s, syncs, notice); });
}

void exitProgram(SessionState& s) {
    setColour(s, 7, 0);
    clearScreen(s);
    throw ProgramEnd{};
}

}  // namespace quorva
