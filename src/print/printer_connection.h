#pragma once
// The way a job reaches the printer the user named: the printer port, or,
// for a "pdf:PATH" target, a PDF file written when the job ends.

#include <string>
#include <string_view>
#include <utility>

#include "platform/printer_port.h"
#include "print/pdf_printer.h"

namespace quorva {

class PrinterConnection {
public:
    // Starts a job on `target` when none is open, then passes the bytes on.
    void send(const std::string& target, std::string_view bytes);
    // Ends the job; throws PrinterError when the printer, or the PDF, failed.
    void close();
    // Ends the job without reporting anything; a PDF job is dropped.
    void abandon() noexcept;
    bool isOpen() const { return port_.isOpen() || pdf_.isOpen(); }
    // What the message line tells after the last job, once: the PDF file it
    // wrote, or that this build makes no PDFs; "" after any other job.
    std::string takeNotice() { return std::exchange(notice_, {}); }
    // The port itself, for settings such as how long a stalled printer is given.
    PrinterPort& port() { return port_; }
    // The PDF printer, for its bounds.
    PdfPrinter& pdf() { return pdf_; }

private:
    PrinterPort port_;
    PdfPrinter pdf_;
    std::string pdfPath_;  // of the open PDF job
    std::string notice_;
};

}  // namespace quorva
