/*
 * Prints a record's address lines on laser envelopes, the deposit form, and dot-matrix envelopes
 * or labels. The laser and deposit senders run inside runPrinterJob, which ends the job on a
 * printer problem. The dot-matrix path catches PrinterError itself and marks the printing
 * abandoned. Ending that job is left to printDotMatrixEnvelope or to the caller. printRecordLines
 * is the shared step that writes the lines at an indent.
 */
#include "print/envelope_jobs.h"

#include <string>

#include "print/printer_output.h"
#include "print/printer_problem.h"
#include "store/record.h"

namespace quorva {

namespace {

void sendLaserEnvelope(PrintJob& job, const Record& record) {
    sendEscape(job, "&l1e0L");
    sendEscape(job, "&a0c0R");
    sendEscape(job, "&a25R");
    const int lastLine = job.printAllLines ? 5 : 3;
    for (int n = 1; n <= lastLine; ++n) {
        sendEscape(job, "&a3400H");
        sendToPrinter(job, std::string(record.line(n)) + std::string(kCrLf));
    }
    if (!job.printAllLines) {
        sendToPrinter(job, kCrLf);
        sendEscape(job, "&a3400H");
        sendToPrinter(job, kCrLf);
    }
    sendEscape(job, "E");
}

void sendDeposit(PrintJob& job, const Record& record) {
    sendEscape(job, "&l1E");
    sendEscape(job, "&a.5R");
    sendToPrinter(job, kCrLf);
    printRecordLines(job, record, 30, addressLines(job));
    sendEscape(job, "E");
}

}  // namespace

void printRecordLines(PrintJob& job, const Record& record, int indent, AddressLines lines) {
    const int lastLine = lines == AddressLines::AllFive ? 5 : 3;
    for (int n = 1; n <= lastLine; ++n)
        sendToPrinter(job, blanks(indent - 1) + std::string(record.line(n)) + std::string(kCrLf));
    if (lines == AddressLines::FirstThree) sendToPrinter(job, "\r\n\r\n");
}

void printLaserEnvelope(Ui& ui, PrintJob& job, const Record& record) {
    runPrinterJob(ui, job, OnProblem::EndJob, [&] { sendLaserEnvelope(job, record); });
}

void printDeposit(Ui& ui, PrintJob& job, const Record& record) {
    runPrinterJob(ui, job, OnProblem::EndJob, [&] { sendDeposit(job, record); });
}

void printDotMatrixAddress(Ui& ui, PrintJob& job, const Record& record, Paper paper) {
    // Cleared first, so that after this call the flag tells only whether this printing was
    // abandoned.
    job.printAbandoned = false;
    try {
        if (paper == Paper::Envelope) {
            printRecordLines(job, record, 40, addressLines(job));
            sendToPrinter(job, kFormFeed);
        } else {
            for (int copy = 1; copy <= job.labelCopies; ++copy) {
                printRecordLines(job, record, 0, addressLines(job));
                sendToPrinter(job, kCrLf);
            }
        }
    } catch (const PrinterError&) {
        printerProblem(ui, job, OnProblem::MarkAbandoned);
    }
}

void printDotMatrixEnvelope(Ui& ui, PrintJob& job, const Record& record) {
    printDotMatrixAddress(ui, job, record, Paper::Envelope);
    // An abandoned printing stops at the error handling above and is not taken through the end of
    // the job.
    if (!job.printAbandoned) endPrinterJob(ui, job, OnProblem::MarkAbandoned);
}

}  // namespace quorva
