#pragma once
// The 2 x 4 phone list: two records to a row, a name line and line 5 of each.

#include <string>
#include <string_view>

#include "print/print_job.h"

namespace quorva {

struct Ui;
struct CardFile;

void printPhoneList(Ui& ui, PrintJob& job, const CardFile& cards, PrinterKind printer);
// The title from "quorva.dfl" when it is longer than 20 bytes, else the built-in one.
std::string phoneListTitle(std::string_view dataFileName);

}  // namespace quorva
