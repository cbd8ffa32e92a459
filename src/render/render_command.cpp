#include "render/render_command.h"

#include <cstdio>
#include <string>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "render/pdf_document.h"
#include "render/render_job.h"

namespace quorva::render {

namespace {

int failure(const std::string& message) {
    std::fprintf(stderr, "quorva: %s\n", message.c_str());
    return 1;
}

}  // namespace

int renderCommand(int count, const char* const* arguments) {
    if (count != 2) return failure("--render needs two file names: quorva --render FILE.prn OUT.pdf");
    const std::string input = arguments[0];
    const std::string output = arguments[1];
    std::string job;
    if (const std::error_code readError = readFileInto(input, job, MissingFile::IsError))
        return failure("cannot read " + input + ": " + readError.message());
    SoftFontStore fonts;
    const RenderResult result = renderJob(job, fonts);
    if (result.pages.empty()) return failure(input + " puts nothing on paper; no PDF written");
    try {
        if (const std::error_code error = replaceFileAtomically(output, pdfDocument(result.pages), kPrivateFileMode))
            return failure("cannot write " + output + ": " + error.message());
    } catch (const RenderError& error) {
        return failure(std::string("cannot make the PDF: ") + error.what());
    }
    return 0;
}

}  // namespace quorva::render
