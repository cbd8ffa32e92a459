/*
 * Asks in a small box for a Y/N answer before a delete and reports whether it was confirmed. The
 * box, and any help window still open, are closed whatever the answer.
 */
#include "files/confirm_delete.h"

#include <string>

#include "platform/ascii_case.h"
#include "window/menu_choices.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"
#include "platform/key_codes.h"
#include "window/field_input.h"

namespace quorva {

bool confirmDelete(Ui& ui, const MenuChoices& menus) {
    // The field starts as "Y", so Enter alone confirms.
    std::string answer = "Y";
    openWindow(ui, windowNumber::DeleteConfirm, {10, 17, 59, 19}, {Border::Single, menus.menuColour},
               "Y to Confirm, N to Cancel");
    printInWindow(ui, windowNumber::DeleteConfirm, " Please confirm your decision to DELETE: ");
    const FieldResult input =
        fieldInput(ui, windowNumber::DeleteConfirm, answer, {fieldOptions::YesNoAnswer, {keys::Esc}});
    closeWindow(ui, windowNumber::DeleteConfirm);
    closeWindow(ui, windowNumber::Help);  // the edit-mode help window, when it is still open
    showCursor(ui, false);
    // Esc counts as a refusal whatever the field holds, and the answer letter is checked without
    // regard to case.
    return input.end == FieldEnd::Enter && upperAscii(answer[0]) == 'Y';
}

}  // namespace quorva
