#pragma once
// A printer that makes a PDF file of each job: the job's bytes are collected
// and rendered when the job ends. Like a real printer it keeps the soft fonts
// made permanent, so a font downloaded once serves the jobs that follow, and
// like one it has bounds (render/job_limits.h): a job past them is a printer
// problem.

#include <string>
#include <string_view>

#include "platform/printer_port.h"
#include "render/job_limits.h"
#include "render/soft_font.h"

namespace quorva {

// A PDF job in a build that cannot make PDFs.
struct PdfPrintingUnavailable : PrinterError {
    using PrinterError::PrinterError;
};

class PdfPrinter {
public:
    // Throws PrinterError when the job grows past the largest a job may be.
    void send(std::string_view bytes);
    // Renders the job and writes it to `path` (see pdf_file_name.h); returns
    // the name of the file written, or "" for a job that puts nothing on
    // paper, such as a font download. Throws PrinterError when the job goes
    // past the printer's bounds or the file cannot be made (a device, FIFO or
    // socket at `path` included), PdfPrintingUnavailable in a build without
    // cairo.
    std::string finishJob(const std::string& path);
    void abandon() noexcept {
        open_ = false;
        job_.clear();
    }
    bool isOpen() const { return open_; }

    // How large a job may grow; tests shrink it.
    render::JobLimits limits;

private:
    std::string job_;
    bool open_ = false;
    render::SoftFontStore fonts_;
    int nextJobNumber_ = 1;  // counts the jobs of this run
};

}  // namespace quorva
