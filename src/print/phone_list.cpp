#include "print/phone_list.h"

#include <algorithm>
#include <string>

#include "platform/files.h"
#include "print/printer_output.h"
#include "store/card_file.h"
#include "store/data_file.h"

namespace quorva {

namespace {

constexpr int kRowsPerPage = 55;

// Line 1 names the entries when record 1 begins with a letter (any code above
// 64 in its first five characters); a list that starts with numbers uses line 2.
int nameLineNumber(const CardFile& cards) {
    if (cards.records.capacity() < 1) return 2;
    const std::string_view start = cards.records[1].line(1).substr(0, 5);
    const bool letter = std::any_of(start.begin(), start.end(), [](char ch) { return static_cast<unsigned char>(ch) > 64; });
    return letter ? 1 : 2;
}

// Slots past the last record hold no entry and print as blanks.
std::string entry(const CardFile& cards, int r, int nameLine) {
    if (r > cards.recordCount || r > cards.records.capacity()) return blanks(32 + 12);
    const Record& record = cards.records[r];
    return std::string(record.line(nameLine).substr(0, 32)) + std::string(record.line(5).substr(0, 12));
}

void sendPhoneList(PrintJob& job, const CardFile& cards, PrinterKind printer) {
    const std::string title = phoneListTitle(cards.dataFileName);
    const int nameLine = nameLineNumber(cards);
    if (printer == PrinterKind::DotMatrix) sendEscape(job, ":");
    for (int first = 1;; first += 2 * kRowsPerPage) {
        sendToPrinter(job, blanks(20) + title + "\r\n\r\n");
        for (int r = first; r < first + kRowsPerPage; ++r) {
            sendToPrinter(job, entry(cards, r, nameLine) + " | " + entry(cards, r + kRowsPerPage, nameLine) + std::string(kCrLf));
            if (r >= cards.recordCount) break;
        }
        if (cards.recordCount < first + 2 * kRowsPerPage) break;
        sendToPrinter(job, kFormFeed);
    }
    if (printer == PrinterKind::Laser)
        sendEscape(job, "E");
    else
        sendToPrinter(job, kFormFeed);
}

}  // namespace

std::string phoneListTitle(std::string_view dataFileName) {
    touchFile(kDefaultFile);  // opening it leaves an empty one behind when it is missing
    const std::string file = defaultFileContent();
    if (file.size() <= 20)
        return "Quorva 2 x 4 List: " + std::string(dataFileName) + " (Field 1 or 2 & Field 5)";
    std::string title = file.substr(8, 50);
    if (title.back() == '\n') title.resize(title.size() - 2);
    return title;
}

void printPhoneList(Ui& ui, PrintJob& job, const CardFile& cards, PrinterKind printer) {
    runPrinterJob(ui, job, OnProblem::EndJob, [&] { sendPhoneList(job, cards, printer); });
}

}  // namespace quorva
