#include "print/printer_problem.h"

#include "shell/session_state.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"

namespace quorva {

void printerProblem(SessionState& s, bool marksAbandoned) {
    s.printer.abandon();
    alertTone(s);
    clearWindow(s, windowNumber::PrintStatus);
    printInWindow(s, windowNumber::PrintStatus, "PRINTER PROBLEM/HIT ANY KEY/READY PRINTER THEN RESTART PRINT");
    readKeyCode(s.console);
    if (marksAbandoned) s.printAbandoned = true;
}

void printerErrorBox(SessionState& s, int window, int right, std::string_view message) {
    s.printer.abandon();
    alertTone(s);
    openWindow(s, 10, 17, right, 19, 1, 31, "Error", window);
    printInWindow(s, window, message);
    readKeyCode(s.console);
    closeWindow(s, window);
}

}  // namespace quorva
