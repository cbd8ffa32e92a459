/*
 * Runs the main menu as a loop of popups: function keys act in place and bring the menu back,
 * while Enter, Esc, F9 or a popup that could not be shown end it. The choice is written to
 * s.menuChoice for the main loop, and F9 rewrites it to the delete item and returns WithoutAsking.
 * F10 ends the program through a thrown ProgramEnd only when nothing is modified.
 */
#include "shell/main_menu.h"

#include <array>
#include <string_view>

#include "calendar/calendar.h"
#include "platform/key_codes.h"
#include "editor/record_area.h"
#include "editor/screen_frame.h"
#include "shell/search.h"
#include "shell/session_state.h"
#include "files/capture_dialogs.h"
#include "files/file_results.h"
#include "store/backups.h"
#include "window/screen_helpers.h"
#include "window/popup_menu.h"
#include "window/window_layer.h"
#include "shell/command_shell.h"
#include "files/save_quit.h"

namespace quorva {

namespace {

// Printed one per row from row 17 at column 3, below the heading at row 16.
constexpr std::array<std::string_view, 7> kHelpLines = {
    " F2 Disp. Calendar ", " F3 Search/ReSearch", " F4 Capture Record ", " F6 Go To DOS Shell",
    " F7 Save & Continue", " F9 Delete Record  ", "F10 Quit / No Save ",
};

constexpr std::array<std::string_view, 9> kMainMenuItems = {
    "   File Menu", "  Print Menu", " Append Record", " Delete Record", " Insert Record",
    "  Record Sort ", "  Search Menu", " Capture Menu", "   Quit Menu",
};

void showHelp(SessionState& s) {
    colourBright(s);
    printAt(s, 16, 3, "\xF8  MENU MODE HELP \xF8");
    colourNormal(s);
    for (std::size_t i = 0; i < kHelpLines.size(); ++i) printAt(s, 17 + static_cast<int>(i), 3, kHelpLines[i]);
}

void showRecordLimit(SessionState& s) {
    colourNormal(s);
    printAt(s, 23, 21, " ");
    printAt(s, 23, 3, " Max Records\xF3 " + signedNumber(s.recordLimit));
}

void searchAgain(SessionState& s) {
    // With no earlier search text the user is asked; an empty answer cancels without searching.
    if (s.searchText.empty()) askSearchText(s);
    if (s.searchText.empty()) return;
    searchForward(s);
    showRecordScreen(s, s, s);
}

void quickSave(SessionState& s) {
    if (!saveDataFile(s, s)) return;  // the failure is already on the message line
    colourNormal(s);
    printAt(s, 23, 3, "F7/File Quick Saved");
}

[[noreturn]] void quitWithoutSaving(SessionState& s) {
    deleteBackups(s);
    hidePointer(s);
    setColour(s, 7, 0);
    clearScreen(s);
    // Nothing is written: the backups are removed and ProgramEnd unwinds out of the menu.
    throw ProgramEnd{};
}

}  // namespace

DeleteRequest mainMenu(SessionState& s) {
    // The pointer is confined to the menu's area while the popups are up.
    setPointerColumns(s, 24, 144);
    setPointerRows(s, 16, 80);
    // Help stays on screen through later popups; the about box is drawn over it once the menu
    // closes.
    bool helpShown = false;
    DeleteRequest request = DeleteRequest::Ask;
    for (;;) {
        const MenuResult menu =
            popupMenu(s, {.title = "Main Menu",
                          .items = kMainMenuItems,
                          .left = 2,
                          .top = 1,
                          .exitKeys = {keys::F1, keys::F2, keys::F3, keys::F4, keys::F6, keys::F7, keys::F9, keys::F10},
                          .style = {Border::Single, s.menuColour}});
        s.menuChoice = menu.choice;
        const int key = menu.key;
        if (key == keys::F1) {
            showHelp(s);
            helpShown = true;
        } else if (key == keys::F2) {
            showCalendar(s, s);
            showRecordLimit(s);
        } else if (key == keys::F3) {
            searchAgain(s);
        } else if (key == keys::F4) {
            colourNormal(s);
            printAt(s, 23, 3, " F4/Record Capture ");
            captureRecord(s, s);
        } else if (key == keys::F6) {
            commandShell(s);
        } else if (key == keys::F7) {
            quickSave(s);
        } else if (key == keys::F9) {
            request = DeleteRequest::WithoutAsking;
            // 4 is the Delete Record item, so the main loop's delete case runs, here without a
            // confirmation.
            s.menuChoice = 4;
            colourNormal(s);
            printAt(s, 23, 3, " F9/Record Deleted ");
            break;
        } else if (key == keys::F10) {
            // With unsaved changes F10 only warns, and the menu comes back.
            if (!s.modified) quitWithoutSaving(s);
            mustSaveNotice(s, s);
        } else {
            break;  // Enter, Esc, or a menu that could not be shown
        }
    }
    hidePointer(s);
    if (helpShown) drawAboutBox(s);
    return request;
}

}  // namespace quorva
