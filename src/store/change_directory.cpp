/*
 * Asks for a new directory and, when the typed path differs from the current one, goes through the
 * save/quit choice before changing to it with chdir. While the field is edited, currentDirectory
 * holds its text. It is put back on cancel or when the user stays in the file, and after a
 * successful change it becomes the real working directory.
 */
#include "store/change_directory.h"

#include <unistd.h>

#include <string>

#include "platform/files.h"
#include "shell/session_state.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"
#include "shell/save_quit.h"

namespace quorva {

namespace {

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // Strips spaces at both ends, so all spaces give an empty string: "  /tmp   " becomes "/tmp".
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

bool changeDirectory(SessionState& s) {
    const std::string old = s.currentDirectory;
    // The field starts as the working directory followed by 20 spaces, which the trim removes
    // afterwards.
    s.currentDirectory = currentWorkingDirectory() + std::string(20, ' ');
    openWindow(s, 10, 17, 75, 19, 1, s.menuColour, "Please Enter Drive\\Directory to Use", windowNumber::NamePrompt);
    printInWindow(s, windowNumber::NamePrompt, "Drive\\Directory Name: ");
    const FieldResult input =
        fieldInput(s, windowNumber::NamePrompt, s.currentDirectory, 1, fieldOptions::PathAnswer, fieldKeys::Esc);
    closeWindow(s, windowNumber::NamePrompt);
    showCursor(s, false);
    hidePointer(s);

    bool leftFile = false;
    if (input.result != 1) {
        s.currentDirectory = old;
    } else {
        s.currentDirectory = trimmed(s.currentDirectory);
        if (s.currentDirectory != old) {
            saveQuitChoice(s, Leaving::File);
            if (s.quitChoice < 1) {
                // The user stays in the file: no change of directory without saving.
                s.currentDirectory = old;
            } else {
                leftFile = true;
                // Drives do not exist here, so a drive prefix cannot be made current.
                const bool drive = s.currentDirectory.size() >= 2 && s.currentDirectory[1] == ':';
                if (drive || s.currentDirectory.empty() || ::chdir(s.currentDirectory.c_str()) != 0)
                    showError(s, "Bad Driv.\\Dir. Name");
                else
                    s.currentDirectory = currentWorkingDirectory();
            }
        }
    }
    colourNormal(s);
    // This is true even when chdir failed, because the file was already left.
    return leftFile;
}

}  // namespace quorva
