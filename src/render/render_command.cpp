/*
 * Runs the --render command. It refuses an output it cannot write, reads the job up to the largest
 * job size, and draws it into pages with a fresh soft font memory. It then has the PDF module turn
 * the pages into a PDF that replaces the output file. Each failure prints one message and returns
 * status 1.
 */
#include "render/render_command.h"

#include <cstdio>
#include <string>

#include "platform/files.h"
#include "platform/output_file.h"
#include "platform/terminal_safe_text.h"
#include "render/job_limits.h"
#include "render/pdf_document.h"
#include "render/render_job.h"

namespace quorva::render {

namespace {

// Messages carry file names and module errors, so they are made terminal-safe before they are
// printed.
int failure(const std::string& message) {
    std::fprintf(stderr, "quorva: %s\n", terminalSafe(message).c_str());
    return 1;
}

}  // namespace

int renderCommand(int count, const char* const* arguments) {
    if (count != 2) return failure("--render needs two file names: quorva --render FILE.prn OUT.pdf");
    const std::string input = arguments[0];
    const std::string output = arguments[1];
    // Refused before the job is read and drawn, and again when the PDF is written.
    if (const std::error_code refused = checkOutputFile(output))
        return failure("cannot write " + output + ": " + refused.message() + "; no PDF written");
    const JobLimits limits;
    std::string job;
    // The read is capped at the largest job, and a longer file comes back as file_too_large
    // instead of being read whole.
    if (const std::error_code readError = readFileInto(input, job, MissingFile::IsError, limits.largestJob)) {
        if (readError == std::errc::file_too_large)
            return failure("cannot render " + input + ": " + jobTooLargeText(limits) + "; no PDF written");
        return failure("cannot read " + input + ": " + readError.message());
    }
    RenderResult result;
    try {
        // The store lives only for this run, so fonts the job makes permanent go no further than
        // this render.
        SoftFontStore fonts;
        result = renderJob(job, fonts, limits);
        job = std::string();  // the pages hold all they need
    } catch (const RenderError& error) {
        return failure("cannot render " + input + ": " + error.what() + "; no PDF written");
    }
    // pdfDocument would also throw on no pages; this case is turned into its own message here.
    if (result.pages.empty()) return failure(input + " puts nothing on paper; no PDF written");
    // PdfUnavailable derives from RenderError, so a build without cairo is reported by the handler
    // below.
    try {
        if (const std::error_code error = replaceOutputFile(output, pdfDocument(result.pages)))
            return failure("cannot write " + output + ": " + error.message());
    } catch (const RenderError& error) {
        return failure(std::string("cannot make the PDF: ") + error.what());
    }
    return 0;
}

}  // namespace quorva::render
