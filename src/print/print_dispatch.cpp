/*
 * Runs the job of a Print Menu item. Laser items first run laserSetUp and stop if it set
 * printAbandoned. Next comes the paper prompt, then the job. Label items also copy a label stock's
 * geometry into the job fields that the label printing reads. Dot-matrix items skip the set-up and
 * go straight to the paper prompt, except the dot-matrix labels, which prompt for themselves. A
 * scope guard abandons the printer connection on every exit from runPrintJob.
 */
#include "print/print_dispatch.h"

#include "print/envelope_jobs.h"
#include "print/labels.h"
#include "print/laser_setup.h"
#include "print/listing.h"
#include "print/phone_list.h"

namespace quorva {

namespace {

// A laser label stock: first row position, rows per sheet, left margin column.
struct LabelStock {
    int top;
    int rows;
    int column;
};
// Laser stock starts at row 125 with 10 rows at column 2, the same values PrintJob starts with.
// Copier stock starts at 468 with 9 rows at column 1.
constexpr LabelStock kLaserLabelStock{125, 10, 2};
constexpr LabelStock kCopierLabelStock{468, 9, 1};

void useLabelStock(PrintJob& job, LabelStock stock) {
    job.labelTop = stock.top;
    job.labelRows = stock.rows;
    job.labelColumn = stock.column;
}

// Laser set-up for a portrait page at 12 characters per inch, then the paper
// prompt; false when the set-up met a printer error.
bool laserPortraitReady(Ui& ui, PrintJob& job) {
    laserSetUp(ui, job, kPortraitPage);
    // A failed set-up has already shown its problem box, so no paper prompt follows.
    if (job.printAbandoned) return false;
    readyPrinter(ui, Paper::Forms);
    return true;
}

// A job cut short by anything else than a printer error leaves no job open.
struct PrinterJobScope {
    PrintJob& job;
    // The destructor also runs when an exception leaves runPrintJob, so the connection is
    // abandoned on every way out.
    ~PrinterJobScope() { job.printer.abandon(); }
};

}  // namespace

void runPrintJob(const PrintContext& context, PrintItem item) {
    Ui& ui = context.ui;
    PrintJob& job = context.job;
    const CardFile& cards = context.cards;
    // The current card, read-only here, for the envelope, deposit and single-sheet label jobs.
    const Record& record = context.editRecord;
    PrinterJobScope scope{job};
    switch (item) {
        case PrintItem::LaserEnvelope:
            // The envelope uses the landscape page and the envelope paper prompt instead of the
            // portrait page and forms.
            laserSetUp(ui, job, kEnvelopePage);
            if (!job.printAbandoned) {
                readyPrinter(ui, Paper::Envelope);
                printLaserEnvelope(ui, job, record);
            }
            break;
        case PrintItem::LaserListing:
            // Reset before the job so the first listing header shows page 1.
            job.listingPage = 0;
            if (laserPortraitReady(ui, job)) printListing(ui, job, cards, context.dates, PrinterKind::Laser);
            break;
        case PrintItem::Deposit:
            if (laserPortraitReady(ui, job)) printDeposit(ui, job, record);
            break;
        case PrintItem::LaserPhoneList:
            if (laserPortraitReady(ui, job)) printPhoneList(ui, job, cards, PrinterKind::Laser);
            break;
        case PrintItem::LaserStockThisLabel:
        case PrintItem::LaserStockAllLabels:
        case PrintItem::CopierStockThisLabel:
        case PrintItem::CopierStockAllLabels: {
            const bool laserStock =
                item == PrintItem::LaserStockThisLabel || item == PrintItem::LaserStockAllLabels;
            // The set-up comes before the stock is chosen, so a failed set-up leaves the label
            // fields as they were.
            if (!laserPortraitReady(ui, job)) break;
            useLabelStock(job, laserStock ? kLaserLabelStock : kCopierLabelStock);
            if (item == PrintItem::LaserStockThisLabel || item == PrintItem::CopierStockThisLabel)
                printLabelSheet(ui, job, record);
            else
                printAllLabels(ui, job, cards);
            break;
        }
        case PrintItem::DotMatrixEnvelope:
            readyPrinter(ui, Paper::Envelope);
            printDotMatrixEnvelope(ui, job, record);
            break;
        case PrintItem::DotMatrixThisLabel:
            // These jobs ask for the copies and show the paper prompt themselves, so no
            // readyPrinter call comes before them.
            printDotMatrixLabels(context, LabelsOf::ThisCard);
            break;
        case PrintItem::DotMatrixAllLabels:
            printDotMatrixLabels(context, LabelsOf::EveryCard);
            break;
        case PrintItem::DotMatrixListing:
            job.listingPage = 0;
            readyPrinter(ui, Paper::Forms);
            printListing(ui, job, cards, context.dates, PrinterKind::DotMatrix);
            break;
        case PrintItem::DotMatrixPhoneList:
            readyPrinter(ui, Paper::Forms);
            printPhoneList(ui, job, cards, PrinterKind::DotMatrix);
            break;
        // Nothing (Esc) and the headings print nothing.
        default:
            break;
    }
}

}  // namespace quorva
