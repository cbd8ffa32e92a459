#pragma once
// Labels: laser sheets three across (label geometry in labelTop, labelRows,
// labelColumn) and the dot-matrix strip with a number of copies per label.

#include <string_view>

namespace quorva {

struct SessionState;

// A sheet with editRecord on every label.
void printLabelSheet(SessionState& s);
// Every record, three to a row, sheet after sheet.
void printAllLabels(SessionState& s);
// Print Menu items 13 (this label) and 14 (every record): asks the copies,
// shows the paper prompt and prints.
void printDotMatrixLabels(SessionState& s);

// The numeric value at the start of `answer` rounded half to even, as the copies
// prompt reads it; 0 when it does not start with a number.
int labelCopiesFromAnswer(std::string_view answer);

}  // namespace quorva
