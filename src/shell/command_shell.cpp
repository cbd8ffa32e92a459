#include "shell/command_shell.h"

#include <string>

#include "platform/files.h"
#include "editor/record_area.h"
#include "editor/screen_frame.h"
#include "shell/session_state.h"
#include "store/data_file.h"
#include "files/file_messages.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"

namespace quorva {

void commandShell(SessionState& s) {
    static constexpr std::string_view kBanner =
        "* DOS SHELL MODE - AFTER DOS SESSION, TYPE 'EXIT' & ENTER TO RETURN TO QUORVA *";
    hidePointer(s);
    setColour(s, 7, 0);
    clearScreen(s);
    printAt(s, 1, 1, kBanner);
    // The shell is a child process: whatever directory it moved to, the
    // program goes on where it was. Going back by name would land elsewhere
    // when the name is too long to read back or now names another directory.
    s.console.runCommandInterpreter(std::string(kBanner));

    colourNormal(s);
    drawBackground(s);
    drawStatusPanel(s);
    drawCardFrames(s, s);
    colourNormal(s);
    printAt(s, 10, 68, currentWorkingDirectory().substr(0, 12));
    printAt(s, 12, 68, s.dataFileName);
    drawRecordArea(s, s, s);
    // Removed meanwhile: told now, not first at a save that is refused.
    if (!inLoadedDirectory(s)) showError(s, kDirectoryLost);
}

}  // namespace quorva
