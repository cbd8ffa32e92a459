#include "files/name_dialog.h"

#include <string>

#include "platform/files.h"
#include "files/file_messages.h"
#include "store/card_file.h"
#include "store/card_file_rename.h"
#include "store/data_file.h"
#include "store/notes_file.h"
#include "window/menu_choices.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"
#include "platform/key_codes.h"
#include "window/field_input.h"

namespace quorva {

namespace {

const std::string kEmptyName(8, ' ');

void copyNotesAlong(Ui& ui, const CardFile& file, const std::string& newBase) {
    if (takeNotesAlong(file, newBase)) showError(ui, kCannotWrite);
}

// Saving under a new name: the notes go with the cards. The writer of the
// card file holds them in memory, so that the save writes them with the
// cards as one pair.
void notesGoAlong(Ui& ui, CardFile& file, const std::string& newBase, NameDialogMode mode) {
    if (sessionWritesCardFile(file)) {
        file.notesFileName = siblingName(file.dataFileName, "qvn");
        if (holdNotesInMemory(file)) showError(ui, kCannotWrite);
    } else if (mode == NameDialogMode::SaveAsBeforeLeaving) {
        copyNotesAlong(ui, file, newBase);
    }
}

}  // namespace

void nameDialog(Ui& ui, const MenuChoices& menus, CardFile& file, NameDialogMode mode) {
    const bool savingAs = mode == NameDialogMode::SaveAsAtQuit || mode == NameDialogMode::SaveAsBeforeLeaving;
    const char* prompt = savingAs                              ? "  Name to save current file as: "
                         : mode == NameDialogMode::NameDefault ? " Name of new default data file: "
                                                               : " Name of new data file to open: ";
    openWindow(ui, windowNumber::NamePrompt, {10, 17, 59, 19}, {Border::Single, menus.menuColour},
               ".QVR Extension Not Needed");
    printInWindow(ui, windowNumber::NamePrompt, prompt);
    file.typedName = kEmptyName;
    const FieldResult input =
        fieldInput(ui, windowNumber::NamePrompt, file.typedName, {fieldOptions::TextAnswer, {keys::Esc}});
    closeWindow(ui, windowNumber::NamePrompt);

    if (input.end == FieldEnd::Enter && file.typedName.find_first_not_of(' ') != std::string::npos) {
        const std::string base = makeBaseName(file.typedName);
        file.typedName = base + ".QVR";
        if (mode == NameDialogMode::NameDefault) {
            if (writeDefaultName(base)) showError(ui, kCannotWrite);
            // The records in memory are saved under the new default name from now
            // on, unless another data file already has that name: the next save
            // would overwrite it, so the open file then keeps its own name.
            const bool sameFile = sameFileName(file.typedName, file.dataFileName);
            if (sameFile || !fileExists(file.typedName)) {
                if (!sameFile) copyNotesAlong(ui, file, base);
                file.dataFileName = file.typedName;
                file.dataFileBase = base;
            }
        } else {
            const bool sameFile = sameFileName(file.typedName, file.dataFileName);
            if (savingAs && !sameFile && fileExists(file.typedName)) {
                // Saving here would destroy another data file: nothing is saved.
                showError(ui, kNameInUse);
                file.typedName = kEmptyName;
            } else {
                if (savingAs && !sameFile) notesGoAlong(ui, file, base, mode);
                file.dataFileName = file.typedName;
                file.dataFileBase = base;
            }
        }
    }
    locate(ui, 1, 1);
    showCursor(ui, false);
}

}  // namespace quorva
