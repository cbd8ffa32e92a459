/*
 * Shows the File Menu and acts on it in two steps: fileMenu only records the choice in
 * s.fileMenuChoice, and runFileMenuChoice carries it out later. Opening an existing file, creating
 * a new one and changing directory first pass through the save/quit choice, then call
 * reopenIfChanged.
 */
#include "store/file_menu.h"

#include "print/font_download.h"
#include "shell/session_state.h"
#include "shell/startup.h"
#include "store/data_file.h"
#include "window/window_layer.h"
#include "shell/save_quit.h"
#include "store/change_directory.h"
#include "store/file_picker.h"
#include "store/name_dialog.h"

namespace quorva {

void fileMenu(SessionState& s) {
    setPointerColumns(s, 376, 606);
    setPointerRows(s, 8, 56);
    MenuResult menu;
    do {
        s.menuItems = {" File Menu ",
                       "    Open An Existing File",
                       "      New File Creation",
                       "  Name A Default Data File",
                       "       Delete A File",
                       "  Change Drive \\ Directory",
                       "  Download Font To LaserJet",
                       "   Save File and Continue"};
        menu = popupMenu(s, 0, 1, s.menuColour, s.menuColour, 46, 0, 7);
    } while (menu.choice < 0);
    s.fileMenuChoice = menu.choice;
}

void runFileMenuChoice(SessionState& s) {
    switch (s.fileMenuChoice) {
        case 1:
            saveQuitChoice(s, Leaving::File);
            // A quitChoice below 1 means the user stayed in the open file, so no other file is
            // picked.
            if (s.quitChoice >= 1) {
                filePicker(s, "*.QVR", PickerMode::Load);
                reopenIfChanged(s);
            }
            break;
        case 2:
            saveQuitChoice(s, Leaving::File);
            if (s.quitChoice >= 1) {
                nameDialog(s, NameDialogMode::OpenNew);
                reopenIfChanged(s);
            }
            break;
        case 3:
            nameDialog(s, NameDialogMode::NameDefault);
            break;
        case 4:
            filePicker(s, "*.QVR", PickerMode::Delete);
            break;
        case 5: {
            const std::string before = s.currentDirectory;
            // The same directory typed another way ("dir/", ".") still left the file
            // through the save/quit choice, so it is read again like any other.
            if (changeDirectory(s)) s.lastLoadedName.clear();
            // When the user cancelled or stayed, currentDirectory still equals before, so nothing
            // is reloaded unless lastLoadedName was already empty.
            if (s.currentDirectory != before || s.lastLoadedName.empty()) reopenIfChanged(s);
            break;
        }
        case 6:
            filePicker(s, "*.FNT", PickerMode::Font);
            // filePicker clears fontFileName first, so a cancelled pick sends nothing.
            if (!s.fontFileName.empty()) downloadFont(s, s);
            break;
        case 7:
            // A failed save has been reported; the backups keep the last good state.
            if (saveDataFile(s)) makeBackups(s);
            break;
        // A choice of 0 or above 7 does nothing.
        default: break;
    }
}

}  // namespace quorva
