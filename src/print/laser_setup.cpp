/*
 * Prepares the laser printer for a job and shows the paper prompt the jobs share. laserSetUp
 * resets the printer, sends the font and page commands, and sets job.labelWidth for the label
 * jobs. It asks about the soft font only when job.fontDownloaded is set. A PrinterError during
 * set-up shows the problem box and sets job.printAbandoned, which callers check before calling
 * readyPrinter.
 */
#include "print/laser_setup.h"

#include <string>

#include "print/print_job.h"
#include "print/printer_output.h"
#include "print/printer_problem.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"
#include "platform/key_codes.h"
#include "window/field_input.h"

namespace quorva {

namespace {

// Asked only after a soft font was sent in this run; true for "Y".
bool wantsSoftFont(Ui& ui) {
    openWindow(ui, windowNumber::SoftFontQuestion, {10, 17, 59, 19}, {Border::Single, 31},
               "Y for SoftFont N for Resident");
    printInWindow(ui, windowNumber::SoftFontQuestion, " Select Previously Downloaded Font? ");
    // The field starts as "N", and only an answer of "Y" or "y" selects the soft font, so an
    // answer left at its starting value keeps the resident font.
    std::string answer = "N";
    fieldInput(ui, windowNumber::SoftFontQuestion, answer, {fieldOptions::YesNoAnswer, {keys::Esc}});
    closeWindow(ui, windowNumber::SoftFontQuestion);
    showCursor(ui, false);
    return answer == "Y" || answer == "y";
}

// Sets printAbandoned so the dispatcher skips the paper prompt and the job after a failed set-up.
void setUpError(Ui& ui, PrintJob& job) {
    printerErrorBox(ui, job.printer, windowNumber::SetUpError, 74, " PRINTER PROBLEM/HIT ANY KEY/READY PRINTER THEN RESTART PRINT");
    job.printAbandoned = true;
}

}  // namespace

void laserSetUp(Ui& ui, PrintJob& job, LaserPage page) {
    // Cleared first, so a true value after this call can only come from this set-up's own error.
    job.printAbandoned = false;
    job.printer.abandon();  // a job left unfinished earlier does not run into this one
    try {
        sendEscape(job, "E");
        sendEscape(job, "(10U");
        // The width is 29 unless the soft font is chosen, which makes it 35.
        job.labelWidth = 29;
        if (job.fontDownloaded) {
            if (wantsSoftFont(ui)) {
                sendEscape(job, "(26X");
                job.labelWidth = 35;
            } else {
                sendEscape(job, "(3@");
            }
        }
        sendEscape(job, "&l1E");
        // For example, kEnvelopePage {2, 1, 0} produces "&l2a1O" here and "&k0S" on the next line.
        sendEscape(job, "&l" + numberText(page.pageSize) + "a" + numberText(page.orientation) + "O");
        sendEscape(job, "&k" + numberText(page.pitch) + "S");
    } catch (const PrinterError&) {
        setUpError(ui, job);
    }
}

void readyPrinter(Ui& ui, Paper paper) {
    openWindow(ui, windowNumber::PrintStatus, {3, 21, 65, 23}, {Border::Single, 31});
    printInWindow(ui, windowNumber::PrintStatus,
                  paper == Paper::Envelope ? " Load Envelope & Ready Printer, Strike any key to Continue"
                                     : " Load Forms & Ready Printer, Strike any key to Continue");
    // Waits for any key before the job starts sending.
    readKeyCode(ui.console);
    clearWindow(ui, windowNumber::PrintStatus);
    printInWindow(ui, windowNumber::PrintStatus, " Printing in Progress, Resume When Menu or Note Appears");
    ui.console.progress();  // a long job should not hide this message
}

}  // namespace quorva
