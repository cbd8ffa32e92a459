#include "print/envelope_jobs.h"

#include <string>

#include "print/printer_output.h"
#include "print/printer_problem.h"
#include "shell/session_state.h"

namespace quorva {

namespace {

void sendLaserEnvelope(SessionState& s) {
    sendEscape(s, "&l1e0L");
    sendEscape(s, "&a0c0R");
    sendEscape(s, "&a25R");
    const int lastLine = s.printAllLines ? 5 : 3;
    for (int n = 1; n <= lastLine; ++n) {
        sendEscape(s, "&a3400H");
        sendToPrinter(s, std::string(s.editRecord.line(n)) + std::string(kCrLf));
    }
    if (!s.printAllLines) {
        sendToPrinter(s, kCrLf);
        sendEscape(s, "&a3400H");
        sendToPrinter(s, kCrLf);
    }
    sendEscape(s, "E");
}

void sendDeposit(SessionState& s) {
    sendEscape(s, "&l1E");
    sendEscape(s, "&a.5R");
    sendToPrinter(s, kCrLf);
    printRecordLines(s, 30, s.printAllLines);
    sendEscape(s, "E");
}

}  // namespace

void printRecordLines(SessionState& s, int indent, bool allLines) {
    const int lastLine = allLines ? 5 : 3;
    for (int n = 1; n <= lastLine; ++n)
        sendToPrinter(s, blanks(indent - 1) + std::string(s.editRecord.line(n)) + std::string(kCrLf));
    if (!allLines) sendToPrinter(s, "\r\n\r\n");
}

void printLaserEnvelope(SessionState& s) { runPrinterJob(s, false, sendLaserEnvelope); }

void printDeposit(SessionState& s) { runPrinterJob(s, false, sendDeposit); }

void printDotMatrixAddress(SessionState& s, Paper paper) {
    s.printAbandoned = false;
    try {
        if (paper == Paper::Envelope) {
            printRecordLines(s, 40, s.printAllLines);
            sendToPrinter(s, kFormFeed);
        } else {
            for (int copy = 1; copy <= s.labelCopies; ++copy) {
                printRecordLines(s, 0, s.printAllLines);
                sendToPrinter(s, kCrLf);
            }
        }
    } catch (const PrinterError&) {
        printerProblem(s, true);
    }
}

void printDotMatrixEnvelope(SessionState& s) {
    printDotMatrixAddress(s, Paper::Envelope);
    if (!s.printAbandoned) endPrinterJob(s, true);
}

}  // namespace quorva
