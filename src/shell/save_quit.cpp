/*
 * Runs the Select menu shown before the program or the file is left, and removes the $$L and $$N
 * backups once leaving is allowed. A choice that lets the user go on leaves 1 to 3 in
 * s.quitChoice; a failed save, a refused discard or a blank new name resets it to 0.
 * mustSaveNotice blocks until one key is read.
 */
#include "shell/save_quit.h"

#include <string_view>

#include "platform/console.h"
#include "platform/files.h"
#include "shell/session_state.h"
#include "store/data_file.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"
#include "store/name_dialog.h"

namespace quorva {

namespace {

// Leaving is allowed only once the save really happened.
void saveAndLeave(SessionState& s) {
    if (saveDataFile(s))
        deleteBackups(s);
    else
        s.quitChoice = 0;
}

}  // namespace

void saveQuitChoice(SessionState& s, Leaving leaving) {
    setPointerColumns(s, 336, 598);
    setPointerRows(s, 24, 40);
    s.quitChoice = 0;
    // The menu is shown again only while the popup reports failure with a negative choice.
    do {
        s.menuItems = {"Select", " Save Current File with Changes", "  Do Not Save / Ignore Changes",
                       "  Save File With New File Name"};
        s.quitChoice = popupMenu(s, 0, 1, s.menuColour, s.menuColour, 41, 2, 3).choice;
        switch (s.quitChoice) {
            case 1: saveAndLeave(s); break;
            case 2:
                // Unsaved changes cannot be discarded here: the notice is shown and the choice
                // falls back to 0.
                if (s.modified) {
                    mustSaveNotice(s);
                    s.quitChoice = 0;
                } else {
                    deleteBackups(s);
                }
                break;
            case 3:
                nameDialog(s, leaving == Leaving::Program ? NameDialogMode::SaveAsAtQuit
                                                          : NameDialogMode::SaveAsBeforeLeaving);
                // A name of eight blanks saves nothing and keeps the user from leaving.
                if (s.typedName != std::string(8, ' '))
                    saveAndLeave(s);
                else
                    s.quitChoice = 0;
                break;
            default: break;
        }
    } while (s.quitChoice < 0);
}

void mustSaveNotice(SessionState& s) {
    alertTone(s);
    openWindow(s, 10, 17, 63, 19, 1, s.menuColour, "", windowNumber::Prompt);
    printInWindow(s, windowNumber::Prompt, "   You have created a note & must SAVE your work");
    readKeyCode(s.console);
    closeWindow(s, windowNumber::Prompt);
}

void deleteBackups(SessionState& s) {
    // The backups of a file another program writes are that program's.
    if (!sessionWritesCardFile(s)) return;
    // Each backup is removed only if it exists.
    for (std::string_view extension : {"$$L", "$$N"}) {
        const std::string name = siblingName(s.dataFileName, extension);
        if (fileExists(name)) deleteFile(name);
    }
}

}  // namespace quorva
