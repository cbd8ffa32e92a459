#pragma once
// Labels: laser sheets three across (label geometry in labelTop, labelRows,
// labelColumn) and the dot-matrix strip with a number of copies per label.

#include <string_view>

namespace quorva {

struct Ui;
struct PrintJob;
struct Record;
struct CardFile;
struct PrintContext;

// A sheet with `record` on every label.
void printLabelSheet(Ui& ui, PrintJob& job, const Record& record);
// Every record, three to a row, sheet after sheet.
void printAllLabels(Ui& ui, PrintJob& job, const CardFile& cards);

// The dot-matrix labels of the current card (Print Menu item 13) or of every
// card (item 14).
enum class LabelsOf { ThisCard, EveryCard };
// Asks the copies, shows the paper prompt and prints. Every card's lines pass
// through editRecord on their way to the printer.
void printDotMatrixLabels(const PrintContext& context, LabelsOf labels);

// The numeric value at the start of `answer` rounded half to even, as the copies
// prompt reads it; 0 when it does not start with a number.
int labelCopiesFromAnswer(std::string_view answer);

}  // namespace quorva
