/*
 * Drives the program between menu mode and edit mode: each pass shows the current record, runs the
 * main menu, and acts on the choice the menu leaves in s.menuChoice. The main menu's return value
 * says whether a delete asks first. Passes repeat until a thrown ProgramEnd escapes; a
 * TerminationRequest is handed to endOnRequest, which keeps unsaved cards in a recovery file
 * before ending.
 */
#include "notes/note_context.h"
#include "notes/open_note.h"
#include "editor/record_area.h"
#include "shell/main_loop.h"

#include "editor/edit_mode.h"
#include "print/print_dispatch.h"
#include "print/print_menu.h"
#include "print/print_notice.h"
#include "shell/main_menu.h"
#include "shell/program_end_request.h"
#include "shell/record_sort.h"
#include "shell/search.h"
#include "shell/session_state.h"
#include "shell/startup.h"
#include "files/capture_dialogs.h"
#include "files/file_menu.h"
#include "records/record_commands.h"
#include "store/notes_file.h"
#include "store/record_table.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"
#include "files/save_quit.h"
#include "files/confirm_delete.h"

namespace quorva {

namespace {

// Edit mode between the status panel's edit-mode hint and the menu-mode hint.
void runEditMode(SessionState& s) {
    colourNormal(s);
    // While edit mode runs, the hint at row 15 offers F5 for a note; afterwards the same spot
    // reads the menu-mode text again.
    printAt(s, 15, 69, "[F5]\xF9" "NOTE");
    printAt(s, 14, 74, "MENU");
    // F5 in edit mode calls back into openNote, with the same session serving as every part of the
    // note context.
    editMode(EditContext{s, s, s, s, [&s] { openNote(NoteContext{s, s, s, s, s}); }});
    colourNormal(s);
    printAt(s, 15, 69, " & SCROLL ");
}

void runDeleteRequest(SessionState& s, DeleteRequest request) {
    // F9 from the main menu deletes at once; choosing the menu item asks for confirmation first.
    if (request == DeleteRequest::WithoutAsking || confirmDelete(s, s)) deleteRecord(s, s, s, s);
}

}  // namespace

void mainLoopPass(SessionState& s) {
    // editColumn is kept: the next stay in edit mode starts on line 1 at the
    // column where the last one ended (0 at start-up gives column 1).
    showCurrentRecord(s, s, s);
    const DeleteRequest deleteRequest = mainMenu(s);
    switch (s.menuChoice) {
        case 0: runEditMode(s); break;
        case 1:
            fileMenu(s, s);
            runFileMenuChoice(s, s, s, s, s);
            break;
        case 2: {
            const PrintItem item = printMenu(s, s, s);
            runPrintJob({.ui = s, .job = s, .cards = s, .editRecord = s.editRecord, .menus = s, .dates = s}, item);
            closeWindow(s, windowNumber::PrintStatus);
            showPrintNotice(s, s.printer);
            break;
        }
        case 3:
            appendRecord(s, s, s);
            runEditMode(s);
            break;
        case 4: runDeleteRequest(s, deleteRequest); break;
        case 5: insertRecord(s, s, s); break;
        case 6:
            askSortLine(s);
            sortRecords(s);
            // Sorting moves the records around, so the view goes back to the first slot.
            s.currentRecord = 1;
            break;
        case 7: searchMenu(s); break;
        case 8:
            captureMenu(s, s);
            runCaptureMenuChoice(s, s, s);
            break;
        case 9:
            saveQuitChoice(s, s, s, Leaving::Program);
            hidePointer(s);
            // quitChoice stays 0 when the save failed or was refused, so the loop simply goes on.
            if (s.quitChoice >= 1) exitProgram(s);
            break;
        default: break;  // the menu could not be shown: try again
    }
}

void mainLoop(SessionState& s) {
    try {
        for (;;) mainLoopPass(s);
    } catch (const TerminationRequest& request) {
        endOnRequest(s, request.signal);
    }
}

}  // namespace quorva
