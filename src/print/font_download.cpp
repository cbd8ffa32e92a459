/*
 * Sends a soft font file to the printer while showing a running byte count on screen row 23. The
 * file is read whole and framed by escape sequences. It is sent one byte at a time, with the
 * counter redrawn after each byte. A printer error and an unreadable file both end in the same
 * error box and a cleared progress field. byteCounterText groups the digits in threes and
 * right-aligns them in seven characters.
 */
#include "print/font_download.h"

#include <string>

#include "platform/files.h"
#include "print/print_job.h"
#include "print/printer_output.h"
#include "print/printer_problem.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"

namespace quorva {

namespace {

struct FontFileError {};

std::string readFontFile(const std::string& name) {
    std::string bytes;
    if (readFileInto(name, bytes, MissingFile::IsError)) throw FontFileError{};
    return bytes;
}

// 19 blanks match "File has 0 fonts...", the longest text written at column 3; "Sending" plus the
// seven-wide counter at column 14 also ends inside that width.
void clearProgress(Ui& ui) { printAt(ui, 23, 3, std::string(19, ' ')); }

void downloadError(Ui& ui, PrintJob& job) {
    printerErrorBox(ui, job.printer, windowNumber::DownloadError, 77,
                    " PRINTER PROBLEM/HIT ANY KEY/READY PRINTER THEN RESTART DOWNLOAD");
    clearProgress(ui);
    colourNormal(ui);
}

}  // namespace

std::string byteCounterText(long long count) {
    std::string digits = std::to_string(count);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // For 1234567, commas go before index 1 and index 4, where 6 and 3 digits remain, giving
        // 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    if (grouped.size() > 7) return "%" + grouped;  // wider than the field, as a numeric format shows it
    return std::string(7 - grouped.size(), ' ') + grouped;
}

void downloadFont(Ui& ui, PrintJob& job) {
    job.printer.abandon();  // a job left unfinished earlier does not run into the download
    try {
        const std::string font = readFontFile(job.fontFileName);
        clearProgress(ui);
        colourBright(ui);
        printAt(ui, 23, 3, "Sending\xAF");
        sendEscape(job, "*c0F");
        sendEscape(job, "*c26D");
        if (font.empty()) {
            alertTone(ui);
            printAt(ui, 23, 3, "File has 0 fonts...");
            colourNormal(ui);
            job.printer.close();
            return;
        }
        for (std::size_t i = 0; i < font.size(); ++i) {
            sendToPrinter(job, std::string_view(font).substr(i, 1));
            // The count is i + 1, the number of bytes already sent, so it ends at the file's size.
            printAt(ui, 23, 14, byteCounterText(static_cast<long long>(i) + 1));
            ui.console.progress();
        }
        sendEscape(job, "*c5F");
        sendEscape(job, "(26X");
        job.printer.close();
        std::string name = job.fontFileName;
        // The last four characters are dropped before " Downloaded" is appended; a name shorter
        // than four characters becomes empty.
        name.resize(name.size() >= 4 ? name.size() - 4 : 0);
        printAt(ui, 23, 3, name + " Downloaded");
        colourNormal(ui);
        job.fontDownloaded = true;
    } catch (const PrinterError&) {
        downloadError(ui, job);
    } catch (const FontFileError&) {
        downloadError(ui, job);
    }
}

}  // namespace quorva
