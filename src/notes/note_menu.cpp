/*
 * Shows the note window's popup menu and acts on the choice: close the note, or print it on a
 * laser or dot-matrix printer. The pointer is limited to the menu's area before it opens and
 * hidden after. Whatever was chosen, the print status window is closed and the print notice shown.
 */
#include "notes/note_menu.h"

#include <array>
#include <string_view>

#include "editor/editor_state.h"
#include "notes/note_context.h"
#include "platform/key_codes.h"
#include "print/laser_setup.h"
#include "print/note_print.h"
#include "print/print_notice.h"
#include "print/print_job.h"
#include "store/note_text.h"
#include "window/popup_menu.h"
#include "window/ui.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"

namespace quorva {

namespace {

constexpr int kMenuColour = 31;
constexpr std::array<std::string_view, 3> kItems = {" Return to Records <F5>", " Laser Print This Note ",
                                                    " Dot Matrix Print Note "};

}  // namespace

AfterNoteMenu noteMenu(const NoteContext& n) {
    setPointerColumns(n.ui, 16, 184);
    setPointerRows(n.ui, 16, 40);
    const MenuResult menu = popupMenu(n.ui, {.title = "Note Menu",
                                             .items = kItems,
                                             .left = 2,
                                             .top = 2,
                                             .exitKeys = {keys::F5},
                                             .style = {Border::Single, kMenuColour}});
    hidePointer(n.ui);

    AfterNoteMenu after = AfterNoteMenu::GoOnEditing;
    // The first item, " Return to Records <F5>", and the F5 exit key both close the note; any
    // other result keeps editing.
    if (menu.choice == 1 || menu.key == keys::F5) {
        after = AfterNoteMenu::CloseNote;
    } else if (menu.choice == 2) {
        laserSetUp(n.ui, n.job, kPortraitPage);
        // Each laser step runs only while printAbandoned stays unset, so cancelling setup skips
        // readying the printer and printing.
        if (!n.job.printAbandoned) readyPrinter(n.ui, Paper::Forms);
        if (!n.job.printAbandoned) printNote(n.ui, n.job, n.editor.editRecord, n.note, PrinterKind::Laser);
    } else if (menu.choice == 3) {
        readyPrinter(n.ui, Paper::Forms);
        printNote(n.ui, n.job, n.editor.editRecord, n.note, PrinterKind::DotMatrix);
    }
    // Runs for every outcome, closing without printing included.
    closeWindow(n.ui, windowNumber::PrintStatus);
    showPrintNotice(n.ui, n.job.printer);
    return after;
}

}  // namespace quorva
