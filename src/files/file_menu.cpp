#include "files/file_menu.h"

#include "files/change_directory.h"
#include "files/file_picker.h"
#include "files/file_results.h"
#include "files/name_dialog.h"
#include "files/reopen_file.h"
#include "files/save_quit.h"
#include "print/font_download.h"
#include "shell/session_state.h"
#include "window/window_layer.h"

namespace quorva {

void fileMenu(Ui& ui, MenuChoices& menus) {
    setPointerColumns(ui, 376, 606);
    setPointerRows(ui, 8, 56);
    MenuResult menu;
    do {
        ui.menuItems = {" File Menu ",
                        "    Open An Existing File",
                        "      New File Creation",
                        "  Name A Default Data File",
                        "       Delete A File",
                        "  Change Drive \\ Directory",
                        "  Download Font To LaserJet",
                        "   Save File and Continue"};
        menu = popupMenu(ui, 0, 1, menus.menuColour, menus.menuColour, 46, 0, 7);
    } while (menu.choice < 0);
    menus.fileMenuChoice = menu.choice;
}

void runFileMenuChoice(SessionState& s) {
    switch (s.fileMenuChoice) {
        case 1:
            saveQuitChoice(s, s, s, Leaving::File);
            if (s.quitChoice >= 1) {
                filePicker(s, s, s, s, "*.QVR", PickerMode::Load);
                reopenIfChanged(s);
            }
            break;
        case 2:
            saveQuitChoice(s, s, s, Leaving::File);
            if (s.quitChoice >= 1) {
                nameDialog(s, s, s, NameDialogMode::OpenNew);
                reopenIfChanged(s);
            }
            break;
        case 3:
            nameDialog(s, s, s, NameDialogMode::NameDefault);
            break;
        case 4:
            filePicker(s, s, s, s, "*.QVR", PickerMode::Delete);
            break;
        case 5: {
            const std::string before = s.currentDirectory;
            // The same directory typed another way ("dir/", ".") still left the file
            // through the save/quit choice, so it is read again like any other.
            if (changeDirectory(s, s, s)) s.lastLoadedName.clear();
            if (s.currentDirectory != before || s.lastLoadedName.empty()) reopenIfChanged(s);
            break;
        }
        case 6:
            filePicker(s, s, s, s, "*.FNT", PickerMode::Font);
            if (!s.fontFileName.empty()) downloadFont(s, s);
            break;
        case 7:
            // A failed save has been reported; the backups keep the last good state.
            if (saveDataFile(s, s)) makeBackups(s, s);
            break;
        default: break;
    }
}

}  // namespace quorva
