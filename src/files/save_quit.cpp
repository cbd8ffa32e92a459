#include "files/save_quit.h"

#include <optional>
#include <string_view>

#include "files/file_messages.h"
#include "files/file_results.h"
#include "files/name_dialog.h"
#include "platform/console.h"
#include "store/backups.h"
#include "store/card_file.h"
#include "store/card_file_rename.h"
#include "window/menu_choices.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"
#include "window/popup_menu.h"

namespace quorva {

namespace {

// Leaving is allowed only once the save really happened.
void saveAndLeave(Ui& ui, MenuChoices& menus, CardFile& file) {
    if (saveDataFile(ui, file))
        deleteBackups(file);
    else
        menus.quitChoice = 0;
}

void reportRestore(Ui& ui, RestoreOutcome outcome) {
    if (outcome == RestoreOutcome::BackupIncomplete) showError(ui, kBackupIncomplete);
    else if (outcome == RestoreOutcome::RenameFailed) showError(ui, kCannotRename);
}

// "Save File With New File Name": the cards are saved under the new name;
// at quit time the old file then goes back to its state at opening. It stays
// locked until then, and is put back only after the cards are safe under the
// new name, so that no moment loses what was last saved.
void saveUnderNewName(Ui& ui, MenuChoices& menus, CardFile& file, Leaving leaving) {
    std::optional<OldCardFile> old = leaving == Leaving::Program ? oldCardFileOf(file) : std::nullopt;
    nameDialog(ui, menus, file,
               leaving == Leaving::Program ? NameDialogMode::SaveAsAtQuit : NameDialogMode::SaveAsBeforeLeaving);
    if (file.typedName == std::string(8, ' ')) {
        menus.quitChoice = 0;
        return;
    }
    const bool renamed = old && !sameFileName(old->dataFileName, file.dataFileName);
    if (renamed) old->lock = std::move(file.cardFileLock);
    saveAndLeave(ui, menus, file);
    if (renamed && menus.quitChoice != 0) reportRestore(ui, restoreOldFile(*old));
}

}  // namespace

void saveQuitChoice(Ui& ui, MenuChoices& menus, CardFile& file, Leaving leaving) {
    setPointerColumns(ui, 336, 598);
    setPointerRows(ui, 24, 40);
    menus.quitChoice = 0;
    do {
        static constexpr std::array<std::string_view, 3> kItems = {
            " Save Current File with Changes", "  Do Not Save / Ignore Changes", "  Save File With New File Name"};
        menus.quitChoice = popupMenu(ui, {.title = "Select",
                                          .items = kItems,
                                          .left = 41,
                                          .top = 2,
                                          .style = {Border::Single, menus.menuColour}})
                               .choice;
        switch (menus.quitChoice) {
            case 1: saveAndLeave(ui, menus, file); break;
            case 2:
                if (file.modified) {
                    mustSaveNotice(ui, menus);
                    menus.quitChoice = 0;
                } else {
                    deleteBackups(file);
                }
                break;
            case 3: saveUnderNewName(ui, menus, file, leaving); break;
            default: break;
        }
    } while (menus.quitChoice < 0);
}

void mustSaveNotice(Ui& ui, const MenuChoices& menus) {
    alertTone(ui);
    openWindow(ui, windowNumber::Prompt, {10, 17, 63, 19}, {Border::Single, menus.menuColour});
    printInWindow(ui, windowNumber::Prompt, "   You have created a note & must SAVE your work");
    readKeyCode(ui.console);
    closeWindow(ui, windowNumber::Prompt);
}

}  // namespace quorva
