#pragma once

#include "print/print_job.h"

namespace quorva {

struct Ui;
struct Record;
struct NoteText;

// Prints the open note (noteLines) with its record's lines and memos, laid
// out for `printer`; the set-up and paper prompt come first from the caller.
void printNote(Ui& ui, PrintJob& job, const Record& record, const NoteText& note, PrinterKind printer);
// The four memo lines of `record`, indented, then three empty lines. Throws PrinterError.
void printMemoLines(PrintJob& job, const Record& record);

}  // namespace quorva
