#include "notes/note_menu.h"

#include "notes/note_editor.h"
#include "platform/key_codes.h"
#include "print/laser_setup.h"
#include "print/note_print.h"
#include "print/print_notice.h"
#include "editor/editor_state.h"
#include "notes/note_context.h"
#include "print/print_job.h"
#include "store/card_file.h"
#include "store/note_text.h"
#include "window/ui.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"

namespace quorva {

namespace {

constexpr int kMenuColour = 31;

}  // namespace

void noteMenu(const NoteContext& n) {
    setPointerColumns(n.ui, 16, 184);
    setPointerRows(n.ui, 16, 40);
    n.ui.menuItems = {"Note Menu", " Return to Records <F5>", " Laser Print This Note ", " Dot Matrix Print Note "};
    const MenuResult menu = popupMenu(n.ui, menuKeys::F5, 1, kMenuColour, kMenuColour, 2, 2, 3);
    hidePointer(n.ui);

    const bool f5 = menu.choice == 0 && menu.keys == keys::keyboardWord(keys::F5);
    if (menu.choice == 1 || f5) {
        n.editor.lastKey = keys::Esc;  // the editor closes
    } else {
        if (menu.choice == 2) {
            laserSetUp(n.ui, n.job, kPortraitPage);
            if (!n.job.printAbandoned) readyPrinter(n.ui, Paper::Forms);
            if (!n.job.printAbandoned) printNote(n.ui, n.job, n.editor.editRecord, n.note, PrinterKind::Laser);
        } else if (menu.choice == 3) {
            readyPrinter(n.ui, Paper::Forms);
            printNote(n.ui, n.job, n.editor.editRecord, n.note, PrinterKind::DotMatrix);
        }
        n.editor.lastKey = 0;
    }
    closeWindow(n.ui, windowNumber::PrintStatus);
    showPrintNotice(n.ui, n.job.printer);
}

}  // namespace quorva
