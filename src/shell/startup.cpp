#include "shell/startup.h"

#include <cmath>
#include <string>

#include "platform/files.h"
#include "platform/leading_number.h"
#include "files/reopen_file.h"
#include "shell/session_state.h"
#include "store/data_file.h"
#include "store/recovery_file.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"

namespace quorva {

int menuColourFromCommandLine(const std::string& commandTail) {
    const double value = leadingNumber(commandTail);
    if (!(value > 0 && value <= 32000)) return 23;
    return static_cast<int>(std::nearbyint(value));  // halves to even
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
    reopenIfChanged(s, s, s, s);
    // Told after any trouble with opening the file: that trouble is told again at every opening.
    if (const std::string notice = takeRecoveryNotice(); !notice.empty()) showError(s, notice);
}

void exitProgram(SessionState& s) {
    setColour(s, 7, 0);
    clearScreen(s);
    throw ProgramEnd{};
}

}  // namespace quorva
