#include "print/pdf_printer.h"

#include <cstdlib>

#include "platform/atomic_file.h"
#include "platform/output_file.h"
#include "platform/printer_port.h"
#include "print/pdf_file_name.h"
#include "render/pdf_document.h"
#include "render/render_job.h"

namespace quorva {

void PdfPrinter::send(std::string_view bytes) {
    if (job_.size() + bytes.size() > limits.largestJob) throw PrinterError(render::jobTooLargeText(limits));
    open_ = true;
    job_ += bytes;
}

std::string PdfPrinter::finishJob(const std::string& path) {
    const std::string job = std::move(job_);
    abandon();
    std::string pdf;
    try {
        const render::RenderResult result = render::renderJob(job, fonts_, limits);
        if (result.pages.empty()) return {};
        pdf = render::pdfDocument(result.pages);
    } catch (const render::PdfUnavailable& error) {
        throw PdfPrintingUnavailable(error.what());
    } catch (const render::RenderError& error) {
        throw PrinterError(std::string("cannot make the PDF: ") + error.what());
    }
    const std::string target = withHome(path, std::getenv("HOME"));
    if (!numbersJobs(target)) {
        if (const std::error_code error = replaceOutputFile(target, pdf))
            throw PrinterError("cannot write " + target + ": " + error.message());
        return target;
    }
    // Numbers already taken by files are passed over: no earlier PDF is
    // overwritten, and nothing else standing at a name (a device, a FIFO) is
    // replaced.
    for (;; ++nextJobNumber_) {
        const std::string name = pathForJob(target, nextJobNumber_);
        // Created only where no file has the name, even one that appears meanwhile.
        const std::error_code error = writeNewFile(name, pdf, kPrivateFileMode);
        if (!error) {
            ++nextJobNumber_;
            return name;
        }
        if (error != std::errc::file_exists) throw PrinterError("cannot write " + name + ": " + error.message());
    }
}

}  // namespace quorva
