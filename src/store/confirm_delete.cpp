/*
 * Asks for a yes/no confirmation in a one-field window. The answer starts as "Y", so accepting it
 * unchanged confirms, while a field that is not accepted or an answer other than Y or y cancels.
 */
#include "store/confirm_delete.h"

#include <string>

#include "platform/ascii_case.h"
#include "shell/session_state.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"

namespace quorva {

bool confirmDelete(SessionState& s) {
    std::string answer = "Y";
    openWindow(s, 10, 17, 59, 19, 1, s.menuColour, "Y to Confirm, N to Cancel", windowNumber::DeleteConfirm);
    printInWindow(s, windowNumber::DeleteConfirm, " Please confirm your decision to DELETE: ");
    const FieldResult input =
        fieldInput(s, windowNumber::DeleteConfirm, answer, 1, fieldOptions::YesNoAnswer, fieldKeys::Esc);
    closeWindow(s, windowNumber::DeleteConfirm);
    closeWindow(s, windowNumber::Help);  // the edit-mode help window, when it is still open
    showCursor(s, false);
    return input.result == 1 && upperAscii(answer[0]) == 'Y';
}

}  // namespace quorva
