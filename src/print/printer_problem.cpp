#include "print/printer_problem.h"

#include "shell/session_state.h"
#include "window/screen_helpers.h"

namespace quorva {

void printerProblem(SessionState& s, bool marksAbandoned) {
    s.printer.abandon();
    alertTone(s);
    clearWindow(s, 3);
    printInWindow(s, 3, "PRINTER PROBLEM/HIT ANY KEY/READY PRINTER THEN RESTART PRINT");
    readKeyCode(s.console);
    if (marksAbandoned) s.printAbandoned = true;
}

}  // namespace quorva
