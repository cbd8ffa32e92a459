#pragma once
// The listing of every record, fourteen to a page, on either printer (laserJob).

namespace quorva {

struct SessionState;

void printListing(SessionState& s);
// One page header; raises listingPage. Throws PrinterError.
void printListingHeader(SessionState& s);

}  // namespace quorva
