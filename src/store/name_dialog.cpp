#include "store/name_dialog.h"

#include <string>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "shell/session_state.h"
#include "store/data_file.h"
#include "store/file_messages.h"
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
void restoreOldFile(SessionState& s, const std::string& newBase) {
    // The file belongs to the program that writes it: it is left as it is.
    if (!sessionWritesCardFile(s)) return;
    bool failed = false;
    const std::string backup = siblingName(s.dataFileName, "$$L");
    if (fileExists(backup)) {
        // Only a whole backup replaces the file it copied.
        if (s.backupLength < 0 || fileLength(backup) != s.backupLength) {
            showError(s, kBackupIncomplete);
            return;
        }
        if (!renameDurably(resolveName(backup), dataFileTarget(s))) s.modified = true;
        else failed = true;
    }
    // Notes held in memory go with the new name at the save; the old notes
    // file on disk still matches the old data file.
    if (s.notesImage) {
        if (failed) showError(s, kCannotRename);
        return;
    }
    // The backup takes the exact name the old notes file had, so that name
    // comes back as it was (or the one notes files are created under). It is
    // looked up as the notes are opened, so that of two names differing only
    // in case the one in use goes along.
    const std::string notesName = siblingName(s.dataFileName, "qvn");
    const bool hadNotes = fileExists(notesName);
    const std::string oldNotes = hadNotes ? resolveName(notesName) : notesName;
    if (hadNotes && !renameFile(oldNotes, newBase + ".QVN")) failed = true;
    const std::string notesBackup = siblingName(s.dataFileName, "$$N");
    if (fileExists(notesBackup) && !renameFile(notesBackup, oldNotes)) failed = true;
    if (failed) showError(s, kCannotRename);
}

// The open file takes a new name and stays open (a new default, or a save-as
// before another file is opened): its note links must find their notes under
// that name too, so the notes file is copied along. The old file keeps its own.
void takeNotesAlong(SessionState& s, const std::string& newBase) {
    // Notes held in memory are written under the new name by the next save.
    if (s.notesImage) return;
    const std::string notesName = siblingName(s.dataFileName, "qvn");
    if (!fileExists(notesName)) return;
    std::string notes;
    if (!readWholeFile(notesName, notes) ||
        replaceFileAtomically(resolveName(newBase + ".qvn"), notes, modeOfFile(resolveName(notesName), kPrivateFileMode)))
        showError(s, kCannotWrite);
}

}  // namespace

void nameDialog(SessionState& s, NameDialogMode mode) {
    const bool savingAs = mode == NameDialogMode::SaveAsAtQuit || mode == NameDialogMode::SaveAsBeforeLeaving;
    const char* prompt = savingAs                              ? "  Name to save current file as: "
                         : mode == NameDialogMode::NameDefault ? " Name of new default data file: "
                                                               : " Name of new data file to open: ";
    openWindow(s, 10, 17, 59, 19, 1, s.menuColour, ".QVR Extension Not Needed", windowNumber::NamePrompt);
    printInWindow(s, windowNumber::NamePrompt, prompt);
    s.typedName = kEmptyName;
    const FieldResult input =
        fieldInput(s, windowNumber::NamePrompt, s.typedName, 1, fieldOptions::TextAnswer, fieldKeys::Esc);
    closeWindow(s, windowNumber::NamePrompt);

    if (input.result == 1 && s.typedName.find_first_not_of(' ') != std::string::npos) {
        const std::string base = makeBaseName(s.typedName);
        s.typedName = base + ".QVR";
        if (mode == NameDialogMode::NameDefault) {
            if (!writeDefaultName(base)) showError(s, kCannotWrite);
            // The records in memory are saved under the new default name from now
            // on, unless another data file already has that name: the next save
            // would overwrite it, so the open file then keeps its own name.
            const bool sameFile = sameFileName(s.typedName, s.dataFileName);
            if (sameFile || !fileExists(s.typedName)) {
                if (!sameFile) takeNotesAlong(s, base);
                s.dataFileName = s.typedName;
                s.dataFileBase = base;
            }
        } else {
            const bool sameFile = sameFileName(s.typedName, s.dataFileName);
            if (savingAs && !sameFile && fileExists(s.typedName)) {
                // Saving here would destroy another data file: nothing is saved.
                showError(s, kNameInUse);
                s.typedName = kEmptyName;
            } else {
                if (savingAs && !sameFile) {
                    if (mode == NameDialogMode::SaveAsAtQuit) restoreOldFile(s, base);
                    else takeNotesAlong(s, base);
                }
                s.dataFileName = s.typedName;
                s.dataFileBase = base;
            }
        }
    }
    locate(s, 1, 1);
    showCursor(s, false);
}

}  // namespace quorva
