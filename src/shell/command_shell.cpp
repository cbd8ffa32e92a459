#include "shell/command_shell.h"

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "shell/screen_frame.h"
#include "shell/session_state.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"

namespace quorva {

void commandShell(SessionState& s) {
    static constexpr std::string_view kBanner =
        "* DOS SHELL MODE - AFTER DOS SESSION, TYPE 'EXIT' & ENTER TO RETURN TO QUORVA *";
    hidePointer(s);
    setColour(s, 7, 0);
    const std::string directory = currentWorkingDirectory();
    clearScreen(s);
    printAt(s, 1, 1, kBanner);
    s.console.runCommandInterpreter(std::string(kBanner));
    // Whatever the user did in the shell, the program goes on where it was.
    std::error_code ignored;
    std::filesystem::current_path(directory, ignored);

    colourNormal(s);
    drawBackground(s);
    drawStatusPanel(s);
    drawCardFrames(s);
    colourNormal(s);
    printAt(s, 10, 68, currentWorkingDirectory().substr(0, 12));
    printAt(s, 12, 68, s.dataFileName);
    drawRecordArea(s);
}

}  // namespace quorva
