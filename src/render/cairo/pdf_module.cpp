// The PDF module's one entry (see render/pdf_module.h).

#include "render/pdf_module.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "render/cairo/pdf_drawing.h"

namespace {

// Copies the message into the caller's buffer, cut to errorSize - 1 bytes and always terminated; a
// zero-size buffer gets nothing. Returns 1, the failure code.
int failure(const char* message, char* error, std::size_t errorSize) {
    if (errorSize > 0) {
        std::strncpy(error, message, errorSize - 1);
        error[errorSize - 1] = '\0';
    }
    return 1;
}

}  // namespace

// Returns 0 with *pdf set to a malloc'd copy of the document and *size set to its length, or 1
// with a message in error. Every exception is caught here, so none crosses the C boundary.
extern "C" __attribute__((visibility("default"))) int quorva_pdf_document_v1(
    const std::vector<quorva::render::Page>* pages, char** pdf, std::size_t* size, char* error,
    std::size_t errorSize) {
    try {
        const std::string drawn = quorva::render::drawPdf(*pages);
        *pdf = static_cast<char*>(std::malloc(drawn.size()));
        if (*pdf == nullptr) return failure("out of memory", error, errorSize);
        std::memcpy(*pdf, drawn.data(), drawn.size());
        *size = drawn.size();
        return 0;
    } catch (const std::exception& e) {
        return failure(e.what(), error, errorSize);
    } catch (...) {
        return failure("unexpected error", error, errorSize);
    }
}
