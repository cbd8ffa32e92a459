#pragma once
// The address block of the current record (editRecord) on envelopes and the
// deposit form.

#include "print/laser_setup.h"
#include "print/print_job.h"

namespace quorva {

struct Ui;
struct Record;

// Record lines 1-3 (and 4-5 for AllFive) at print column `indent`, each with
// its full width; for FirstThree two empty lines take the place of 4 and 5.
// Throws PrinterError.
void printRecordLines(PrintJob& job, const Record& record, int indent, AddressLines lines);

void printLaserEnvelope(Ui& ui, PrintJob& job, const Record& record);
void printDeposit(Ui& ui, PrintJob& job, const Record& record);
void printDotMatrixEnvelope(Ui& ui, PrintJob& job, const Record& record);
// The dot-matrix envelope, or labelCopies labels of `record` on forms,
// without ending the printer job; a printer error here is handled and marks
// the printing abandoned.
void printDotMatrixAddress(Ui& ui, PrintJob& job, const Record& record, Paper paper);

}  // namespace quorva
