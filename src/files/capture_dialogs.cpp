/*
 * Shows the Capture Menu and carries out its choice. captureMenu stores the picked item in
 * menus.captureMenuChoice, and runCaptureMenuChoice reads it afterwards, so the menu must run
 * first. Each action reports problems with showError or alertTone and returns nothing. Capturing a
 * record and renaming are both refused while the open file is itself the capture file.
 */
#include "files/capture_dialogs.h"

#include <string>

#include "files/file_messages.h"
#include "editor/record_area.h"
#include "store/capture_file.h"
#include "store/card_file.h"
#include "store/data_file.h"
#include "window/menu_choices.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"
#include "window/popup_menu.h"
#include "window/field_input.h"

namespace quorva {

namespace {

void refuseInCaptureFile(Ui& ui) { showError(ui, "X Capture 2 Capture"); }

}  // namespace

void captureMenu(Ui& ui, MenuChoices& menus) {
    // The pointer limits are set before the popup opens, so they apply while the menu is up.
    setPointerColumns(ui, 32, 320);
    setPointerRows(ui, 16, 32);
    static constexpr std::array<std::string_view, 3> kItems = {
        "      Capture This Record", "Append Capture Records To This File", "     Rename Capture.Qvr File"};
    // The choice number follows the order of kItems: 1 captures, 2 appends and 3 renames.
    menus.captureMenuChoice = popupMenu(ui, {.title = "Capture Menu",
                                             .items = kItems,
                                             .left = 3,
                                             .top = 1,
                                             .style = {Border::Single, menus.menuColour}})
                                  .choice;
}

void runCaptureMenuChoice(Ui& ui, const MenuChoices& menus, CardFile& file) {
    switch (menus.captureMenuChoice) {
        case 1: captureRecord(ui, file); break;
        case 2: appendCaptureRecords(ui, file); break;
        case 3: renameCaptureFile(ui, menus, file); break;
        // Any other value, including one left when no item is picked, does nothing.
        default: break;
    }
}

void captureRecord(Ui& ui, CardFile& file) {
    if (isCaptureFile(file)) {
        refuseInCaptureFile(ui);
        return;
    }
    // Captures the current record. A capture file in use by another process shows kCaptureInUse;
    // any other error shows kCannotWrite.
    const std::error_code error = captureIntoFile(file.records[file.currentRecord], dataFileMode(file));
    if (error == std::errc::operation_would_block) showError(ui, kCaptureInUse);
    else if (error) showError(ui, kCannotWrite);
}

void appendCaptureRecords(Ui& ui, CardFile& file) {
    const CaptureTaken taken = takeCaptureRecords(file);
    // Nothing captured gives only a tone. When fewer records are taken than were captured, the
    // maximum-records message is shown.
    if (taken.captured == 0) alertTone(ui);
    else if (taken.taken < taken.captured) maxRecordsMessage(ui);
}

void renameCaptureFile(Ui& ui, const MenuChoices& menus, CardFile& file) {
    // The name starts as eight spaces, the buffer fieldInput then edits in place.
    file.typedName = std::string(8, ' ');
    openWindow(ui, windowNumber::NamePrompt, {10, 17, 59, 19}, {Border::Single, menus.menuColour},
               ".QVR Extension Not Needed");
    printInWindow(ui, windowNumber::NamePrompt, " New Name to apply to Capture file: ");
    fieldInput(ui, windowNumber::NamePrompt, file.typedName, {fieldOptions::PathAnswer});
    closeWindow(ui, windowNumber::NamePrompt);
    showCursor(ui, false);

    // The check comes after the prompt, so a name is typed even in the capture file before the
    // refusal shows.
    if (isCaptureFile(file)) {
        refuseInCaptureFile(ui);
        return;
    }
    // A name of spaces only is refused with a tone and nothing is renamed.
    if (file.typedName.find_first_not_of(' ') == std::string::npos) {
        alertTone(ui);
        return;
    }
    const std::error_code error = renameCaptureFileTo(file.typedName);
    // An existing name, a file in use and any other failure each get their own message.
    if (error == std::errc::file_exists) showError(ui, kNameInUse);
    else if (error == std::errc::operation_would_block) showError(ui, kCaptureInUse);
    else if (error) showError(ui, kCannotRename);
}

}  // namespace quorva
