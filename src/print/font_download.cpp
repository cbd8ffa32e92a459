#include "print/font_download.h"

#include <fstream>
#include <iterator>
#include <string>

#include "platform/files.h"
#include "print/printer_output.h"
#include "print/printer_problem.h"
#include "shell/session_state.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"

namespace quorva {

namespace {

struct FontFileError {};

std::string readFontFile(const std::string& name) {
    std::ifstream in(resolveName(name), std::ios::binary);
    if (!in) throw FontFileError{};
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw FontFileError{};
    return bytes;
}

void clearProgress(SessionState& s) { printAt(s, 23, 3, std::string(19, ' ')); }

void downloadError(SessionState& s) {
    printerErrorBox(s, windowNumber::DownloadError, 77,
                    " PRINTER PROBLEM/HIT ANY KEY/READY PRINTER THEN RESTART DOWNLOAD");
    clearProgress(s);
    colourNormal(s);
}

}  // namespace

std::string byteCounterText(long long count) {
    std::string digits = std::to_string(count);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    if (grouped.size() > 7) return "%" + grouped;  // wider than the field, as a numeric format shows it
    return std::string(7 - grouped.size(), ' ') + grouped;
}

void downloadFont(SessionState& s) {
    s.printer.abandon();  // a job left unfinished earlier does not run into the download
    try {
        const std::string font = readFontFile(s.fontFileName);
        clearProgress(s);
        colourBright(s);
        printAt(s, 23, 3, "Sending\xAF");
        sendEscape(s, "*c0F");
        sendEscape(s, "*c26D");
        if (font.empty()) {
            alertTone(s);
            printAt(s, 23, 3, "File has 0 fonts...");
            colourNormal(s);
            s.printer.close();
            return;
        }
        for (std::size_t i = 0; i < font.size(); ++i) {
            sendToPrinter(s, std::string_view(font).substr(i, 1));
            printAt(s, 23, 14, byteCounterText(static_cast<long long>(i) + 1));
            s.console.progress();
        }
        sendEscape(s, "*c5F");
        sendEscape(s, "(26X");
        s.printer.close();
        std::string name = s.fontFileName;
        name.resize(name.size() >= 4 ? name.size() - 4 : 0);
        printAt(s, 23, 3, name + " Downloaded");
        colourNormal(s);
        s.fontDownloaded = true;
    } catch (const PrinterError&) {
        downloadError(s);
    } catch (const FontFileError&) {
        downloadError(s);
    }
}

}  // namespace quorva
