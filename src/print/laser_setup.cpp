// The laser printer set-up and the paper prompt shared by the print jobs.
#include <string>

#include "print/print_menu.h"
#include "print/printer_output.h"
#include "print/printer_problem.h"
#include "shell/session_state.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"

namespace quorva {

namespace {

// Asked only after a soft font was sent in this run; true for "Y".
bool wantsSoftFont(SessionState& s) {
    openWindow(s, 10, 17, 59, 19, 1, 31, "Y for SoftFont N for Resident", windowNumber::SoftFontQuestion);
    printInWindow(s, windowNumber::SoftFontQuestion, " Select Previously Downloaded Font? ");
    std::string answer = "N";
    fieldInput(s, windowNumber::SoftFontQuestion, answer, 1, fieldOptions::YesNoAnswer, fieldKeys::Esc);
    closeWindow(s, windowNumber::SoftFontQuestion);
    showCursor(s, false);
    return answer == "Y" || answer == "y";
}

void setUpError(SessionState& s) {
    printerErrorBox(s, windowNumber::SetUpError, 74, " PRINTER PROBLEM/HIT ANY KEY/READY PRINTER THEN RESTART PRINT");
    s.printAbandoned = true;
}

}  // namespace

void laserSetUp(SessionState& s, int pageSize, int orientation, int pitch) {
    s.printAbandoned = false;
    s.printer.abandon();  // a job left unfinished earlier does not run into this one
    try {
        sendEscape(s, "E");
        sendEscape(s, "(10U");
        s.labelWidth = 29;
        if (s.fontDownloaded) {
            if (wantsSoftFont(s)) {
                sendEscape(s, "(26X");
                s.labelWidth = 35;
            } else {
                sendEscape(s, "(3@");
            }
        }
        sendEscape(s, "&l1E");
        sendEscape(s, "&l" + numberText(pageSize) + "a" + numberText(orientation) + "O");
        sendEscape(s, "&k" + numberText(pitch) + "S");
    } catch (const PrinterError&) {
        setUpError(s);
    }
}

void readyPrinter(SessionState& s, Paper paper) {
    openWindow(s, 3, 21, 65, 23, 1, 31, "", windowNumber::PrintStatus);
    printInWindow(s, windowNumber::PrintStatus,
                  paper == Paper::Envelope ? " Load Envelope & Ready Printer, Strike any key to Continue"
                                     : " Load Forms & Ready Printer, Strike any key to Continue");
    readKeyCode(s.console);
    clearWindow(s, windowNumber::PrintStatus);
    printInWindow(s, windowNumber::PrintStatus, " Printing in Progress, Resume When Menu or Note Appears");
    s.console.progress();  // a long job should not hide this message
}

}  // namespace quorva
