#pragma once
// The address block of the current record (editRecord) on envelopes and the
// deposit form.

#include "print/print_menu.h"

namespace quorva {

struct SessionState;

// Record lines 1-3 (and 4-5 when allLines) at print column `indent`, each
// with its full width; with !allLines two empty lines take the place of 4 and 5.
// Throws PrinterError.
void printRecordLines(SessionState& s, int indent, bool allLines);

void printLaserEnvelope(SessionState& s);
void printDeposit(SessionState& s);
void printDotMatrixEnvelope(SessionState& s);
// The dot-matrix envelope, or labelCopies labels of editRecord on forms,
// without ending the printer job; a printer error here is handled and marks
// the printing abandoned.
void printDotMatrixAddress(SessionState& s, Paper paper);

}  // namespace quorva
