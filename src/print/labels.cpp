#include "print/labels.h"

#include <cmath>
#include <string>

#include "print/envelope_jobs.h"
#include "print/print_menu.h"
#include "print/printer_output.h"
#include "platform/leading_number.h"
#include "shell/session_state.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"

namespace quorva {

namespace {

constexpr std::string_view kSecondLabel = "\x1B&a2100H";
constexpr std::string_view kThirdLabel = "\x1B&a4100H";

void sendLabelSheet(SessionState& s) {
    sendEscape(s, "&a" + numberText(s.labelColumn) + "L");
    sendEscape(s, "&a" + numberText(s.labelTop) + "V");
    const int w = s.labelWidth;
    auto row = [&](std::string_view text) {
        return std::string(text) + std::string(kSecondLabel) + std::string(text) + std::string(kThirdLabel) +
               std::string(text);
    };
    for (int labelRow = 1; labelRow <= s.labelRows; ++labelRow) {
        for (int n = 1; n <= 3; ++n) sendToPrinter(s, row(cutTo(s.editRecord.line(n), w)) + std::string(kCrLf));
        if (s.printAllLines) {
            sendToPrinter(s, row(cutTo(s.editRecord.line(4), w)) + std::string(kCrLf));
            sendToPrinter(s, row(cutTo(s.editRecord.line(5), w)));
        } else {
            sendToPrinter(s, row(blanks(w)) + std::string(kCrLf));
            sendToPrinter(s, row(blanks(w)));
        }
        if (labelRow < 10) sendToPrinter(s, kCrLf);
    }
    sendEscape(s, "E");
}

// Line n of table slot r; slots past the last record hold no address and print blank.
std::string labelLine(const SessionState& s, int r, int n, int width) {
    if (r > s.recordCount) return blanks(width);
    return std::string(cutTo(s.records[r].line(n), width));
}

void sendAllLabels(SessionState& s) {
    sendEscape(s, "&a" + numberText(s.labelColumn) + "L");
    sendEscape(s, "&a" + numberText(s.labelTop) + "V");
    s.itemsOnPage = 0;
    const int w = s.labelWidth;
    auto rowLine = [&](int r, int n) {
        return labelLine(s, r, n, w) + std::string(kSecondLabel) + labelLine(s, r + 1, n, w) +
               std::string(kThirdLabel) + labelLine(s, r + 2, n, kLineWidth) + std::string(kCrLf);
    };
    for (int r = 1; r <= s.recordCount; r += 3) {
        s.itemsOnPage += 3;
        for (int n = 1; n <= 3; ++n) sendToPrinter(s, rowLine(r, n));
        if (s.printAllLines) {
            sendToPrinter(s, rowLine(r, 4));
            sendToPrinter(s, rowLine(r, 5));
        } else {
            sendToPrinter(s, "\r\n\r\n");
        }
        sendToPrinter(s, kCrLf);
        if (s.itemsOnPage == 3 * s.labelRows) {
            if (s.itemsOnPage == 27) sendToPrinter(s, kFormFeed);
            s.itemsOnPage = 0;
            sendEscape(s, "&a" + numberText(s.labelTop) + "v" + numberText(s.labelColumn) + "C");
        }
    }
    sendEscape(s, "E");
}

int askLabelCopies(SessionState& s, bool eachRecord) {
    openWindow(s, 10, 17, 59, 19, 1, s.menuColour, eachRecord ? "(Of Each Label)" : "(Of This Label)",
               windowNumber::Prompt);
    printInWindow(s, windowNumber::Prompt, "   How many labels would you like to print: ");
    std::string answer = "   ";
    fieldInput(s, windowNumber::Prompt, answer, 1, fieldOptions::CountAnswer, fieldKeys::Esc);
    closeWindow(s, windowNumber::Prompt);
    showCursor(s, false);
    return labelCopiesFromAnswer(answer);
}

}  // namespace

int labelCopiesFromAnswer(std::string_view answer) {
    const double value = std::nearbyint(leadingNumber(answer));  // halves go to the even neighbour
    // The count is a 16-bit number; the field's three characters can still spell 9E9.
    if (value > 32767) return 32767;
    if (value < -32768) return -32768;
    return static_cast<int>(value);
}

void printLabelSheet(SessionState& s) { runPrinterJob(s, false, sendLabelSheet); }

void printAllLabels(SessionState& s) { runPrinterJob(s, false, sendAllLabels); }

void printDotMatrixLabels(SessionState& s) {
    const bool eachRecord = s.printMenuChoice == 14;
    s.labelCopies = askLabelCopies(s, eachRecord);
    readyPrinter(s, Paper::Forms);
    if (!eachRecord) {
        printDotMatrixAddress(s, Paper::Forms);
    } else {
        for (int r = 1; r <= s.recordCount; ++r) {
            for (int n = 1; n <= kRecordLines; ++n) s.editRecord.setLine(n, s.records[r].line(n));
            printDotMatrixAddress(s, Paper::Forms);
            if (s.printAbandoned) break;
        }
    }
    endPrinterJob(s, true);
}

}  // namespace quorva
