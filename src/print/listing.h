#pragma once
// The listing of every record, fourteen to a page, on either printer.

#include <string_view>

#include "print/print_job.h"

namespace quorva {

struct Ui;
struct CardFile;
struct DateSource;

void printListing(Ui& ui, PrintJob& job, const CardFile& cards, const DateSource& dates, PrinterKind printer);
// One page header; raises listingPage. Throws PrinterError.
void printListingHeader(PrintJob& job, std::string_view dataFileName, const DateSource& dates);

}  // namespace quorva
