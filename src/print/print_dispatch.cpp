// The job dispatch after the Print Menu: each item's set-up, paper prompt and job.
#include "print/envelope_jobs.h"
#include "print/labels.h"
#include "print/listing.h"
#include "print/phone_list.h"
#include "print/print_menu.h"
#include "shell/session_state.h"

namespace quorva {

namespace {

// The laser label stocks: first row position, rows per sheet, left margin column.
void useLabelStock(SessionState& s, int top, int rows, int column) {
    s.labelTop = top;
    s.labelRows = rows;
    s.labelColumn = column;
}

// Laser set-up for a portrait page at 12 characters per inch, then the paper
// prompt; false when the set-up met a printer error.
bool laserPortraitReady(SessionState& s) {
    laserSetUp(s, 2, 0, 4);
    if (s.printAbandoned) return false;
    readyPrinter(s, Paper::Forms);
    return true;
}

// A job cut short by anything else than a printer error leaves no job open.
struct PrinterJobScope {
    SessionState& s;
    ~PrinterJobScope() { s.printer.abandon(); }
};

}  // namespace

void runPrintJob(SessionState& s) {
    PrinterJobScope scope{s};
    switch (s.printMenuChoice) {
        case 1:
            laserSetUp(s, 2, 1, 0);
            if (!s.printAbandoned) {
                readyPrinter(s, Paper::Envelope);
                printLaserEnvelope(s);
            }
            break;
        case 2:
            s.listingPage = 0;
            if (laserPortraitReady(s)) {
                s.laserJob = true;
                printListing(s);
            }
            break;
        case 3:
            if (laserPortraitReady(s)) printDeposit(s);
            break;
        case 4:
            if (laserPortraitReady(s)) printPhoneList(s, true);
            break;
        case 6:
        case 7:
        case 9:
        case 10: {
            const bool laserStock = s.printMenuChoice <= 7;
            if (!laserPortraitReady(s)) break;
            if (laserStock)
                useLabelStock(s, 125, 10, 2);
            else
                useLabelStock(s, 468, 9, 1);
            if (s.printMenuChoice == 6 || s.printMenuChoice == 9)
                printLabelSheet(s);
            else
                printAllLabels(s);
            break;
        }
        case 12:
            readyPrinter(s, Paper::Envelope);
            printDotMatrixEnvelope(s);
            break;
        case 13:
        case 14:
            printDotMatrixLabels(s);
            break;
        case 15:
            s.listingPage = 0;
            readyPrinter(s, Paper::Forms);
            s.laserJob = false;
            printListing(s);
            break;
        case 16:
            readyPrinter(s, Paper::Forms);
            printPhoneList(s, false);
            break;
        default:
            break;
    }
}

}  // namespace quorva
