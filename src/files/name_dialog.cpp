#include "files/name_dialog.h"

#include <string>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "files/file_messages.h"
#include "store/card_file.h"
#include "store/data_file.h"
#include "window/menu_choices.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"

namespace quorva {

namespace {

const std::string kEmptyName(8, ' ');

// Bytes 0-7 of "quorva.dfl" become the base name; the bytes after them (the
// phone-list title) stay as they are.
bool writeDefaultName(const std::string& base) {
    std::string content;
    if (!readWholeFile(kDefaultFile, content)) return false;
    const std::string rest = content.size() > kEmptyName.size() ? content.substr(kEmptyName.size()) : std::string();
    content = (base + kEmptyName).substr(0, kEmptyName.size()) + rest;
    return !replaceFileAtomically(resolveName(kDefaultFile), content, kPrivateFileMode);
}

// Saving under a new name at quit time: the old file goes back to its state at
// opening (or at the last "Save File and Continue"), and the notes as they are
// now go with the new name.
void restoreOldFile(Ui& ui, CardFile& file, const std::string& newBase) {
    // The file belongs to the program that writes it: it is left as it is.
    if (!sessionWritesCardFile(file)) return;
    bool failed = false;
    const std::string backup = siblingName(file.dataFileName, "$$L");
    if (fileExists(backup)) {
        // Only a whole backup replaces the file it copied.
        if (file.backupLength < 0 || fileLength(backup) != file.backupLength) {
            showError(ui, kBackupIncomplete);
            return;
        }
        if (!renameDurably(resolveName(backup), dataFileTarget(file))) file.modified = true;
        else failed = true;
    }
    // Notes held in memory go with the new name at the save; the old notes
    // file on disk still matches the old data file.
    if (file.notesImage) {
        if (failed) showError(ui, kCannotRename);
        return;
    }
    // The backup takes the exact name the old notes file had, so that name
    // comes back as it was (or the one notes files are created under). It is
    // looked up as the notes are opened, so that of two names differing only
    // in case the one in use goes along.
    const std::string notesName = siblingName(file.dataFileName, "qvn");
    const bool hadNotes = fileExists(notesName);
    const std::string oldNotes = hadNotes ? resolveName(notesName) : notesName;
    if (hadNotes && !renameFile(oldNotes, newBase + ".QVN")) failed = true;
    const std::string notesBackup = siblingName(file.dataFileName, "$$N");
    if (fileExists(notesBackup) && !renameFile(notesBackup, oldNotes)) failed = true;
    if (failed) showError(ui, kCannotRename);
}

// The open file takes a new name and stays open (a new default, or a save-as
// before another file is opened): its note links must find their notes under
// that name too, so the notes file is copied along. The old file keeps its own.
void takeNotesAlong(Ui& ui, const CardFile& file, const std::string& newBase) {
    // Notes held in memory are written under the new name by the next save.
    if (file.notesImage) return;
    const std::string notesName = siblingName(file.dataFileName, "qvn");
    if (!fileExists(notesName)) return;
    std::string notes;
    if (!readWholeFile(notesName, notes) ||
        replaceFileAtomically(resolveName(newBase + ".qvn"), notes, modeOfFile(resolveName(notesName), kPrivateFileMode)))
        showError(ui, kCannotWrite);
}

}  // namespace

void nameDialog(Ui& ui, const MenuChoices& menus, CardFile& file, NameDialogMode mode) {
    const bool savingAs = mode == NameDialogMode::SaveAsAtQuit || mode == NameDialogMode::SaveAsBeforeLeaving;
    const char* prompt = savingAs                              ? "  Name to save current file as: "
                         : mode == NameDialogMode::NameDefault ? " Name of new default data file: "
                                                               : " Name of new data file to open: ";
    openWindow(ui, 10, 17, 59, 19, 1, menus.menuColour, ".QVR Extension Not Needed", windowNumber::NamePrompt);
    printInWindow(ui, windowNumber::NamePrompt, prompt);
    file.typedName = kEmptyName;
    const FieldResult input =
        fieldInput(ui, windowNumber::NamePrompt, file.typedName, 1, fieldOptions::TextAnswer, fieldKeys::Esc);
    closeWindow(ui, windowNumber::NamePrompt);

    if (input.result == 1 && file.typedName.find_first_not_of(' ') != std::string::npos) {
        const std::string base = makeBaseName(file.typedName);
        file.typedName = base + ".QVR";
        if (mode == NameDialogMode::NameDefault) {
            if (!writeDefaultName(base)) showError(ui, kCannotWrite);
            // The records in memory are saved under the new default name from now
            // on, unless another data file already has that name: the next save
            // would overwrite it, so the open file then keeps its own name.
            const bool sameFile = sameFileName(file.typedName, file.dataFileName);
            if (sameFile || !fileExists(file.typedName)) {
                if (!sameFile) takeNotesAlong(ui, file, base);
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
                if (savingAs && !sameFile) {
                    if (mode == NameDialogMode::SaveAsAtQuit) restoreOldFile(ui, file, base);
                    else takeNotesAlong(ui, file, base);
                }
                file.dataFileName = file.typedName;
                file.dataFileBase = base;
            }
        }
    }
    locate(ui, 1, 1);
    showCursor(ui, false);
}

}  // namespace quorva
