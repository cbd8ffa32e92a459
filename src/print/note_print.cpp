#include "print/note_print.h"

#include <string>

#include "print/envelope_jobs.h"
#include "print/printer_output.h"
#include "shell/session_state.h"

namespace quorva {

namespace {

void sendNote(SessionState& s) {
    if (s.laserJob)
        sendEscape(s, "&a1l&a255M");
    else
        sendEscape(s, ":");
    sendToPrinter(s, "\r\n\r\n\r\n\r\n");
    printRecordLines(s, 10, true);
    sendToPrinter(s, "\r\n\r\n");
    printMemoLines(s);
    const int indent = s.laserJob ? 9 : 4;
    for (int n = 1; n <= kNoteLineCount; ++n)
        sendToPrinter(s, blanks(indent) + s.noteLines[static_cast<std::size_t>(n)] + std::string(kCrLf));
    sendToPrinter(s, kFormFeed);
}

}  // namespace

void printMemoLines(SessionState& s) {
    for (int m = 1; m <= kMemoLines; ++m)
        sendToPrinter(s, blanks(9) + std::string(s.editRecord.memo(m)) + std::string(kCrLf));
    sendToPrinter(s, "\r\n\r\n\r\n");
}

void printNote(SessionState& s) { runPrinterJob(s, false, sendNote); }

}  // namespace quorva
