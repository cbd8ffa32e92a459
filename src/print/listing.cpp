#include "print/listing.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "print/printer_output.h"
#include "shell/session_state.h"
#include "window/screen_helpers.h"

namespace quorva {

namespace {

constexpr int kRecordsPerPage = 14;

std::string lineField(std::string_view line) { return fitWidth(line, 37); }

std::string numberField(int recordNumber) { return fitWidth(signedNumber(recordNumber), 5); }

// mm/dd/yy
std::string shortDate(const CalendarDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", date.month % 100, date.day % 100, date.year % 100);
    return text;
}

void sendRecordBlock(SessionState& s, int r) {
    const Record& record = s.records[r];
    std::string block;
    block += "    " + lineField(record.line(1)) + " " + lineField(record.line(4)) + std::string(kCrLf);
    block += "    " + lineField(record.line(2)) + " " + lineField(record.line(5)) + std::string(kCrLf);
    block += "    " + lineField(record.line(3)) + blanks(19) + numberField(r) + fitWidth("  ", 5) + std::string(kCrLf);
    block += kCrLf;
    sendToPrinter(s, block);
}

void sendListing(SessionState& s) {
    if (s.laserJob)
        sendEscape(s, "&a1l&a255M");
    else
        sendEscape(s, ":");
    printListingHeader(s);
    s.itemsOnPage = 0;
    const int last = std::min(s.recordCount, s.records.capacity());
    for (int r = 1; r <= last; ++r) {
        ++s.itemsOnPage;
        sendRecordBlock(s, r);
        if (s.itemsOnPage == kRecordsPerPage) {
            for (int i = 0; i < (s.laserJob ? 1 : 7); ++i) sendToPrinter(s, kCrLf);
            s.itemsOnPage = 0;
            printListingHeader(s);
        }
    }
    for (int i = 0; i < (s.laserJob ? 2 : 1); ++i) sendToPrinter(s, kCrLf);
    sendToPrinter(s, "                **** End of Quorva Listing of " + s.dataFileName + " ****" + std::string(kCrLf));
    if (s.laserJob)
        sendEscape(s, "E");
    else
        sendToPrinter(s, kFormFeed);
}

}  // namespace

void printListingHeader(SessionState& s) {
    ++s.listingPage;
    sendToPrinter(s, "    Contents Listing of: " + s.dataFileName + "   " + "Printed on: " +
                         shortDate(currentDate(s.fixedDate)) + "   " + " Page_#: " + numberText(s.listingPage) +
                         "\r\n\r\n\r\n");
}

void printListing(SessionState& s) { runPrinterJob(s, false, sendListing); }

}  // namespace quorva
