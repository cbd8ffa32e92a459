#include "print/listing.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "print/printer_output.h"
#include "store/card_file.h"
#include "window/screen_helpers.h"

namespace quorva {

namespace {

constexpr int kRecordsPerPage = 14;

std::string lineField(std::string_view line) { return fitWidth(line, 37); }

std::string numberField(int recordNumber) { return fitWidth(signedNumber(recordNumber), 5); }

// mm/dd/yy
std::string shortDate(const CalendarDate& date) {
    char text[16];
    // Each part is taken modulo 100, so a four-digit year prints as its last two digits and the
    // text always fits the buffer.
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", date.month % 100, date.day % 100, date.year % 100);
    return text;
}

void sendRecordBlock(PrintJob& job, const CardFile& cards, int r) {
    const Record& record = cards.records[r];
    std::string block;
    block += "    " + lineField(record.line(1)) + " " + lineField(record.line(4)) + std::string(kCrLf);
    block += "    " + lineField(record.line(2)) + " " + lineField(record.line(5)) + std::string(kCrLf);
    // The third row pads past the right column so the record number lines up under it, and the
    // empty line that follows separates the blocks.
    block += "    " + lineField(record.line(3)) + blanks(19) + numberField(r) + fitWidth("  ", 5) + std::string(kCrLf);
    block += kCrLf;
    sendToPrinter(job, block);
}

void sendListing(PrintJob& job, const CardFile& cards, const DateSource& dates, PrinterKind printer) {
    const bool laser = printer == PrinterKind::Laser;
    if (laser)
        sendEscape(job, "&a1l&a255M");
    else
        sendEscape(job, ":");
    printListingHeader(job, cards.dataFileName, dates);
    job.itemsOnPage = 0;
    // Records are numbered from 1, and the count is limited to the table's capacity so a record
    // count larger than the table never reads past it.
    const int last = std::min(cards.recordCount, cards.records.capacity());
    for (int r = 1; r <= last; ++r) {
        ++job.itemsOnPage;
        sendRecordBlock(job, cards, r);
        // After the fourteenth block, the page is fed out (one line on the laser, seven on the
        // dot-matrix) and a new header starts the next page.
        if (job.itemsOnPage == kRecordsPerPage) {
            for (int i = 0; i < (laser ? 1 : 7); ++i) sendToPrinter(job, kCrLf);
            job.itemsOnPage = 0;
            printListingHeader(job, cards.dataFileName, dates);
        }
    }
    for (int i = 0; i < (laser ? 2 : 1); ++i) sendToPrinter(job, kCrLf);
    sendToPrinter(job, "                **** End of Quorva Listing of " + cards.dataFileName + " ****" + std::string(kCrLf));
    // The laser job ends with the reset command, and the dot-matrix job ends with a form feed.
    if (laser)
        sendEscape(job, "E");
    else
        sendToPrinter(job, kFormFeed);
}

}  // namespace

void printListingHeader(PrintJob& job, std::string_view dataFileName, const DateSource& dates) {
    // The page count is raised before it is printed, so after the dispatcher resets it to 0 the
    // first header reads page 1.
    ++job.listingPage;
    sendToPrinter(job, "    Contents Listing of: " + std::string(dataFileName) + "   " + "Printed on: " +
                           shortDate(currentDate(dates.fixedDate)) + "   " + " Page_#: " +
                           numberText(job.listingPage) + "\r\n\r\n\r\n");
}

void printListing(Ui& ui, PrintJob& job, const CardFile& cards, const DateSource& dates, PrinterKind printer) {
    runPrinterJob(ui, job, OnProblem::EndJob, [&] { sendListing(job, cards, dates, printer); });
}

}  // namespace quorva
