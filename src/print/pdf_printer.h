#pragma once
// A printer that makes a PDF file of each job: the job's bytes are collected
// and rendered when the job ends. Like a real printer it keeps the soft fonts
// made permanent, so a font downloaded once serves the jobs that follow.

#include <string>
#include <string_view>

#include "render/soft_font.h"

namespace quorva {

class PdfPrinter {
public:
    void send(std::string_view bytes) {
        open_ = true;
        job_ += bytes;
    }
    // Renders the job and writes it to `path` (see pdf_file_name.h); a job
    // that puts nothing on paper, such as a font download, writes no file.
    // Throws PrinterError when the file cannot be made.
    void finishJob(const std::string& path);
    void abandon() noexcept {
        open_ = false;
        job_.clear();
    }
    bool isOpen() const { return open_; }

private:
    std::string job_;
    bool open_ = false;
    render::SoftFontStore fonts_;
    int nextJobNumber_ = 1;  // counts the jobs of this run
};

}  // namespace quorva
