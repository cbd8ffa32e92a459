/*
 * Prints a note page in one job through runPrinterJob, which ends the job on a printer problem.
 * The page holds all five record lines, the record's memo lines, then the note's lines, followed
 * by a form feed. The opening command and the indent of the note lines depend on the printer kind.
 */
#include "print/note_print.h"

#include <string>

#include "print/envelope_jobs.h"
#include "print/printer_output.h"
#include "store/note_text.h"
#include "store/record.h"

namespace quorva {

namespace {

void sendNote(PrintJob& job, const Record& record, const NoteText& note, PrinterKind printer) {
    const bool laser = printer == PrinterKind::Laser;
    if (laser)
        sendEscape(job, "&a1l&a255M");
    else
        sendEscape(job, ":");
    sendToPrinter(job, "\r\n\r\n\r\n\r\n");
    // All five lines are printed here whatever the "Limit Print?" answer was.
    printRecordLines(job, record, 10, AddressLines::AllFive);
    sendToPrinter(job, "\r\n\r\n");
    printMemoLines(job, record);
    // Only the note lines change indent with the printer; the memo lines are always indented by 9.
    const int indent = laser ? 9 : 4;
    for (int n = 1; n <= kNoteLineCount; ++n)
        sendToPrinter(job, blanks(indent) + note.noteLines[static_cast<std::size_t>(n)] + std::string(kCrLf));
    sendToPrinter(job, kFormFeed);
}

}  // namespace

void printMemoLines(PrintJob& job, const Record& record) {
    for (int m = 1; m <= kMemoLines; ++m)
        sendToPrinter(job, blanks(9) + std::string(record.memo(m)) + std::string(kCrLf));
    sendToPrinter(job, "\r\n\r\n\r\n");
}

void printNote(Ui& ui, PrintJob& job, const Record& record, const NoteText& note, PrinterKind printer) {
    runPrinterJob(ui, job, OnProblem::EndJob, [&] { sendNote(job, record, note, printer); });
}

}  // namespace quorva
