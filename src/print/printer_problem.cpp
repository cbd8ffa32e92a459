/*
 * Reports printer failures to the user: each path first abandons the connection so no more bytes
 * go out, then sounds the alert, shows a message and waits for one key.
 */
#include "print/printer_problem.h"

#include "print/print_job.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"

namespace quorva {

void printerProblem(Ui& ui, PrintJob& job, OnProblem onProblem) {
    job.printer.abandon();
    alertTone(ui);
    clearWindow(ui, windowNumber::PrintStatus);
    printInWindow(ui, windowNumber::PrintStatus, "PRINTER PROBLEM/HIT ANY KEY/READY PRINTER THEN RESTART PRINT");
    readKeyCode(ui.console);
    // Only MarkAbandoned sets printAbandoned; EndJob leaves the job's flag as it was.
    if (onProblem == OnProblem::MarkAbandoned) job.printAbandoned = true;
}

void printerErrorBox(Ui& ui, PrinterConnection& printer, int window, int right, std::string_view message) {
    printer.abandon();
    alertTone(ui);
    openWindow(ui, window, {10, 17, right, 19}, {Border::Single, 31}, "Error");
    printInWindow(ui, window, message);
    readKeyCode(ui.console);
    closeWindow(ui, window);
}

}  // namespace quorva
