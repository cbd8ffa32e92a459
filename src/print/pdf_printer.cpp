#include "print/pdf_printer.h"

#include <cstdlib>

#include "platform/output_file.h"
#include "platform/printer_port.h"
#include "print/pdf_file_name.h"
#include "render/pdf_document.h"
#include "render/render_job.h"

namespace quorva {

void PdfPrinter::finishJob(const std::string& path) {
    const std::string job = std::move(job_);
    abandon();
    const render::RenderResult result = render::renderJob(job, fonts_);
    if (result.pages.empty()) return;
    std::string pdf;
    try {
        pdf = render::pdfDocument(result.pages);
    } catch (const render::RenderError& error) {
        throw PrinterError(std::string("cannot make the PDF: ") + error.what());
    }
    const std::string target = withHome(path, std::getenv("HOME"));
    if (!numbersJobs(target)) {
        const std::string error = replaceOutputFile(target, pdf);
        if (!error.empty()) throw PrinterError("cannot write " + target + ": " + error);
        return;
    }
    // Numbers already taken by files are passed over: no earlier PDF is overwritten.
    for (;; ++nextJobNumber_) {
        const std::string name = pathForJob(target, nextJobNumber_);
        std::string error;
        switch (createOutputFile(name, pdf, error)) {
            case CreateOutcome::Created: ++nextJobNumber_; return;
            case CreateOutcome::AlreadyExists: continue;
            case CreateOutcome::Failed: throw PrinterError("cannot write " + name + ": " + error);
        }
    }
}

}  // namespace quorva
