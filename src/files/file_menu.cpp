/*
 * Shows the File Menu and keeps the pick in menus.fileMenuChoice, then carries that choice out:
 * loading, creating or naming a data file, deleting one, changing directory, sending a font, or
 * saving. Choices that replace the open file go through the save/quit choice first and go on only
 * when it allowed leaving. reopenIfChanged then reads whatever file or directory is now current.
 */
#include "files/file_menu.h"

#include "files/change_directory.h"
#include "files/file_picker.h"
#include "files/file_results.h"
#include "files/name_dialog.h"
#include "files/reopen_file.h"
#include "files/save_quit.h"
#include "print/font_download.h"
#include "editor/editor_state.h"
#include "print/print_job.h"
#include "store/card_file.h"
#include "window/menu_choices.h"
#include "window/ui.h"
#include "window/window_layer.h"
#include "window/popup_menu.h"

namespace quorva {

void fileMenu(Ui& ui, MenuChoices& menus) {
    setPointerColumns(ui, 376, 606);
    setPointerRows(ui, 8, 56);
    static constexpr std::array<std::string_view, 7> kItems = {
        "    Open An Existing File", "      New File Creation",      "  Name A Default Data File",
        "       Delete A File",      "  Change Drive \\ Directory", "  Download Font To LaserJet",
        "   Save File and Continue"};
    MenuResult menu;
    // The menu comes back until it returns a choice of 0 or above, so a negative choice never
    // leaves fileMenu.
    do {
        menu = popupMenu(
            ui, {.title = " File Menu ", .items = kItems, .left = 46, .style = {Border::Single, menus.menuColour}});
    } while (menu.choice < 0);
    menus.fileMenuChoice = menu.choice;
}

void runFileMenuChoice(Ui& ui, MenuChoices& menus, CardFile& file, PrintJob& job, const EditorState& editor) {
    switch (menus.fileMenuChoice) {
        case 1:
            saveQuitChoice(ui, menus, file, Leaving::File);
            // quitChoice is 0 when the save failed, the name dialog was left empty, or unsaved
            // changes blocked leaving; the open file then stays as it is.
            if (menus.quitChoice >= 1) {
                filePicker(ui, menus, file, job, "*.QVR", PickerMode::Load);
                reopenIfChanged(ui, editor, menus, file);
            }
            break;
        case 2:
            saveQuitChoice(ui, menus, file, Leaving::File);
            if (menus.quitChoice >= 1) {
                nameDialog(ui, menus, file, NameDialogMode::OpenNew);
                reopenIfChanged(ui, editor, menus, file);
            }
            break;
        case 3:
            nameDialog(ui, menus, file, NameDialogMode::NameDefault);
            break;
        case 4:
            filePicker(ui, menus, file, job, "*.QVR", PickerMode::Delete);
            break;
        case 5: {
            const std::string before = file.currentDirectory;
            // The same directory typed another way ("dir/", ".") still left the file
            // through the save/quit choice, so it is read again like any other.
            if (changeDirectory(ui, menus, file)) file.lastLoadedName.clear();
            // An empty lastLoadedName no longer matches dataFileName, so reopenIfChanged reads the
            // file again even when the directory text is unchanged.
            if (file.currentDirectory != before || file.lastLoadedName.empty()) reopenIfChanged(ui, editor, menus, file);
            break;
        }
        case 6:
            filePicker(ui, menus, file, job, "*.FNT", PickerMode::Font);
            // filePicker clears fontFileName on entry, so a font is downloaded only when one was
            // picked this time.
            if (!job.fontFileName.empty()) downloadFont(ui, job);
            break;
        case 7:
            // A failed save has been reported; the backups keep the last good state.
            if (saveDataFile(ui, file)) makeBackups(ui, file);
            break;
        default: break;
    }
}

}  // namespace quorva
