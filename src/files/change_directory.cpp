/*
 * Asks for a directory to work in and changes to it. The field starts with the current working
 * directory plus twenty spaces of room to type. After Enter with a changed, trimmed value, the
 * save-or-quit dialog runs first; the directory changes only when the user agrees to leave the
 * file. The result is true whenever the file was left, even if the directory change then fails.
 */
#include "files/change_directory.h"

#include <unistd.h>

#include <string>

#include "files/save_quit.h"
#include "platform/files.h"
#include "store/card_file.h"
#include "window/menu_choices.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"
#include "platform/key_codes.h"
#include "window/field_input.h"

namespace quorva {

namespace {

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

bool changeDirectory(Ui& ui, MenuChoices& menus, CardFile& file) {
    const std::string old = file.currentDirectory;
    // The twenty spaces give room to type a path longer than the current one.
    file.currentDirectory = currentWorkingDirectory() + std::string(20, ' ');
    openWindow(ui, windowNumber::NamePrompt, {10, 17, 75, 19}, {Border::Single, menus.menuColour},
               "Please Enter Drive\\Directory to Use");
    printInWindow(ui, windowNumber::NamePrompt, "Drive\\Directory Name: ");
    const FieldResult input =
        fieldInput(ui, windowNumber::NamePrompt, file.currentDirectory, {fieldOptions::PathAnswer, {keys::Esc}});
    closeWindow(ui, windowNumber::NamePrompt);
    showCursor(ui, false);
    hidePointer(ui);

    bool leftFile = false;
    // Esc or any other end except Enter puts the old directory back unchanged.
    if (input.end != FieldEnd::Enter) {
        file.currentDirectory = old;
    } else {
        file.currentDirectory = trimmed(file.currentDirectory);
        // Entering the same directory again does nothing and skips the save dialog.
        if (file.currentDirectory != old) {
            saveQuitChoice(ui, menus, file, Leaving::File);
            // A quitChoice below 1 means the user chose to stay in the file.
            if (menus.quitChoice < 1) {
                // The user stays in the file: no change of directory without saving.
                file.currentDirectory = old;
            } else {
                leftFile = true;
                // Drives do not exist here, so a drive prefix cannot be made current.
                const bool drive = file.currentDirectory.size() >= 2 && file.currentDirectory[1] == ':';
                // On success currentDirectory becomes the working directory as the system reports
                // it. On failure it keeps the typed text, and leftFile stays true.
                if (drive || file.currentDirectory.empty() || ::chdir(file.currentDirectory.c_str()) != 0)
                    showError(ui, "Bad Driv.\\Dir. Name");
                else
                    file.currentDirectory = currentWorkingDirectory();
            }
        }
    }
    colourNormal(ui);
    return leftFile;
}

}  // namespace quorva
