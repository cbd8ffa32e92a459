/*
 * Shows the Note Menu popup over the note editor and carries out the choice. Returning to the
 * records (item 1 or F5) sets lastKey to Esc. Either print choice sends the note being edited to a
 * laser or dot-matrix printer and then clears lastKey.
 */
#include "platform/key_codes.h"
#include "print/note_print.h"
#include "print/laser_setup.h"
#include "shell/session_state.h"
#include "store/note_editor.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"

namespace quorva {

namespace {

constexpr int kMenuColour = 31;

}  // namespace

void noteMenu(SessionState& s) {
    setPointerColumns(s, 16, 184);
    setPointerRows(s, 16, 40);
    s.menuItems = {"Note Menu", " Return to Records <F5>", " Laser Print This Note ", " Dot Matrix Print Note "};
    const MenuResult menu = popupMenu(s, menuKeys::F5, 1, kMenuColour, kMenuColour, 2, 2, 3);
    hidePointer(s);

    // A choice of 0 counts as Return only when the key that ended the menu was F5.
    const bool f5 = menu.choice == 0 && menu.keys == keys::keyboardWord(keys::F5);
    if (menu.choice == 1 || f5) {
        s.lastKey = keys::Esc;  // the editor closes
    } else {
        if (menu.choice == 2) {
            laserSetUp(s, s, kPortraitPage);
            if (!s.printAbandoned) readyPrinter(s, Paper::Forms);
            if (!s.printAbandoned) printNote(s, s, s.editRecord, s, PrinterKind::Laser);
        } else if (menu.choice == 3) {
            readyPrinter(s, Paper::Forms);
            printNote(s, s, s.editRecord, s, PrinterKind::DotMatrix);
        }
        s.lastKey = 0;
    }
    closeWindow(s, windowNumber::PrintStatus);
}

}  // namespace quorva
