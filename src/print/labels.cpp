/*
 * Prints address labels three across. A laser sheet holds one record repeated; All Labels prints
 * every record of the card file on laser sheets; dot-matrix labels go through
 * printDotMatrixAddress. On laser rows, the second and third columns are placed by
 * horizontal-position escapes after the first column's text, and the margin and top come from the
 * job. The dot-matrix path first asks for a copy count, clamped to the 16-bit range, then prints
 * each record through editRecord.
 */
#include "print/labels.h"

#include <string>

#include "platform/float_maths.h"
#include "platform/leading_number.h"
#include "print/envelope_jobs.h"
#include "print/laser_setup.h"
#include "print/print_context.h"
#include "print/printer_output.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"
#include "platform/key_codes.h"
#include "window/field_input.h"

namespace quorva {

namespace {

constexpr std::string_view kSecondLabel = "\x1B&a2100H";
constexpr std::string_view kThirdLabel = "\x1B&a4100H";

void sendLabelSheet(PrintJob& job, const Record& record) {
    sendEscape(job, "&a" + numberText(job.labelColumn) + "L");
    sendEscape(job, "&a" + numberText(job.labelTop) + "V");
    const int w = job.labelWidth;
    auto row = [&](std::string_view text) {
        return std::string(text) + std::string(kSecondLabel) + std::string(text) + std::string(kThirdLabel) +
               std::string(text);
    };
    for (int labelRow = 1; labelRow <= job.labelRows; ++labelRow) {
        // row() repeats one cut line in all three columns, so every label on the sheet shows the
        // same record.
        for (int n = 1; n <= 3; ++n) sendToPrinter(job, row(cutTo(record.line(n), w)) + std::string(kCrLf));
        if (job.printAllLines) {
            sendToPrinter(job, row(cutTo(record.line(4), w)) + std::string(kCrLf));
            sendToPrinter(job, row(cutTo(record.line(5), w)));
        } else {
            sendToPrinter(job, row(blanks(w)) + std::string(kCrLf));
            sendToPrinter(job, row(blanks(w)));
        }
        if (labelRow < 10) sendToPrinter(job, kCrLf);
        // The stock's labels are six lines apart, as All Labels prints them:
        // one more line end brings the next row onto the next label.
        if (labelRow < job.labelRows) sendToPrinter(job, kCrLf);
    }
    sendEscape(job, "E");
}

// Line n of table slot r; slots past the last record hold no address and print blank.
std::string labelLine(const CardFile& cards, int r, int n, int width) {
    // Records are numbered from 1. With 7 records, the third row reads slots 7, 8 and 9, and slots
    // 8 and 9 print blank.
    if (r > cards.recordCount) return blanks(width);
    return std::string(cutTo(cards.records[r].line(n), width));
}

void sendAllLabels(PrintJob& job, const CardFile& cards) {
    sendEscape(job, "&a" + numberText(job.labelColumn) + "L");
    sendEscape(job, "&a" + numberText(job.labelTop) + "V");
    job.itemsOnPage = 0;
    const int w = job.labelWidth;
    auto rowLine = [&](int r, int n) {
        return labelLine(cards, r, n, w) + std::string(kSecondLabel) + labelLine(cards, r + 1, n, w) +
               std::string(kThirdLabel) + labelLine(cards, r + 2, n, kLineWidth) + std::string(kCrLf);
    };
    // Each pass prints slots r, r+1 and r+2 as one row of the sheet.
    for (int r = 1; r <= cards.recordCount; r += 3) {
        job.itemsOnPage += 3;
        for (int n = 1; n <= 3; ++n) sendToPrinter(job, rowLine(r, n));
        if (job.printAllLines) {
            sendToPrinter(job, rowLine(r, 4));
            sendToPrinter(job, rowLine(r, 5));
        } else {
            sendToPrinter(job, "\r\n\r\n");
        }
        sendToPrinter(job, kCrLf);
        // itemsOnPage counts three labels per row, so the page is full after labelRows rows. Only
        // labelRows 9 (27 labels) also sends a form feed. The position escape then returns to
        // labelTop and labelColumn.
        if (job.itemsOnPage == 3 * job.labelRows) {
            if (job.itemsOnPage == 27) sendToPrinter(job, kFormFeed);
            job.itemsOnPage = 0;
            sendEscape(job, "&a" + numberText(job.labelTop) + "v" + numberText(job.labelColumn) + "C");
        }
    }
    sendEscape(job, "E");
}

int askLabelCopies(Ui& ui, int colour, LabelsOf labels) {
    const bool eachRecord = labels == LabelsOf::EveryCard;
    openWindow(ui, windowNumber::Prompt, {10, 17, 59, 19}, {Border::Single, colour},
               eachRecord ? "(Of Each Label)" : "(Of This Label)");
    printInWindow(ui, windowNumber::Prompt, "   How many labels would you like to print: ");
    // The three blanks give the answer the three characters that the clamp below allows for.
    std::string answer = "   ";
    fieldInput(ui, windowNumber::Prompt, answer, {fieldOptions::CountAnswer, {keys::Esc}});
    closeWindow(ui, windowNumber::Prompt);
    showCursor(ui, false);
    return labelCopiesFromAnswer(answer);
}

}  // namespace

int labelCopiesFromAnswer(std::string_view answer) {
    const double value = nearestInteger(leadingNumber(answer));  // halves go to the even neighbour
    // The count is a 16-bit number; the field's three characters can still spell 9E9.
    if (value > 32767) return 32767;
    if (value < -32768) return -32768;
    return static_cast<int>(value);
}

void printLabelSheet(Ui& ui, PrintJob& job, const Record& record) {
    runPrinterJob(ui, job, OnProblem::EndJob, [&] { sendLabelSheet(job, record); });
}

void printAllLabels(Ui& ui, PrintJob& job, const CardFile& cards) {
    runPrinterJob(ui, job, OnProblem::EndJob, [&] { sendAllLabels(job, cards); });
}

void printDotMatrixLabels(const PrintContext& context, LabelsOf labels) {
    Ui& ui = context.ui;
    PrintJob& job = context.job;
    const CardFile& cards = context.cards;
    // printDotMatrixAddress reads job.labelCopies and prints copies 1 to labelCopies, so a count
    // of 0 or below prints no labels.
    job.labelCopies = askLabelCopies(ui, context.menus.menuColour, labels);
    readyPrinter(ui, Paper::Forms);
    if (labels == LabelsOf::ThisCard) {
        printDotMatrixAddress(ui, job, context.editRecord, Paper::Forms);
    } else {
        for (int r = 1; r <= cards.recordCount; ++r) {
            // Each record is copied line by line into editRecord, which is what gets printed;
            // editRecord is left holding the last record reached.
            for (int n = 1; n <= kRecordLines; ++n) context.editRecord.setLine(n, cards.records[r].line(n));
            printDotMatrixAddress(ui, job, context.editRecord, Paper::Forms);
            // The first abandoned printing stops the loop; endPrinterJob below still runs.
            if (job.printAbandoned) break;
        }
    }
    endPrinterJob(ui, job, OnProblem::MarkAbandoned);
}

}  // namespace quorva
