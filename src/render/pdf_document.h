#pragma once
// Pages as a PDF document, drawn with cairo by the PDF module (quorva-pdf.so),
// which is loaded the first time a PDF is made: a session that makes no PDF
// never loads cairo, fontconfig and the libraries under them.

#include <string>
#include <vector>

#include "render/page_model.h"
#include "render/render_error.h"

namespace quorva::render {

// This build makes no PDF: cairo was missing when it was built.
struct PdfUnavailable : RenderError {
    using RenderError::RenderError;
};

// The bytes of a PDF file with one page per page given (at least one).
// Throws RenderError when the module cannot be loaded or cairo fails, and
// PdfUnavailable in a build without cairo.
std::string pdfDocument(const std::vector<Page>& pages);

}  // namespace quorva::render
