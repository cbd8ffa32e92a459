/*
 * Routes each job's bytes either into a PDF job or to the printer port, choosing when the first
 * bytes of a job arrive. When a PDF job closes, it leaves a one-time notice for the message line:
 * the file written, or that cairo is missing.
 */
#include "print/printer_connection.h"

#include <cstdlib>

#include "print/pdf_file_name.h"

namespace quorva {

void PrinterConnection::send(const std::string& target, std::string_view bytes) {
    if (!isOpen()) {
        notice_.clear();
        if (const auto path = pdfPrinterPath(target)) {
            pdfPath_ = *path;
            pdf_.send(bytes);
            return;
        }
    }
    if (pdf_.isOpen())
        pdf_.send(bytes);
    else
        port_.send(target, bytes);
}

void PrinterConnection::close() {
    if (!pdf_.isOpen()) return port_.close();
    try {
        const std::string written = pdf_.finishJob(pdfPath_);
        if (!written.empty()) notice_ = "Printed to " + withHomeShown(written, std::getenv("HOME"));
    } catch (const PdfPrintingUnavailable&) {
        notice_ = "PDF printing needs cairo";
        throw;
    }
}

void PrinterConnection::abandon() noexcept {
    pdf_.abandon();
    port_.abandon();
}

}  // namespace quorva
