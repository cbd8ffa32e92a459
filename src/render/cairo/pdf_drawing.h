#pragma once
// Pages drawn into a PDF with cairo: text in Liberation Mono (found through
// fontconfig), which has Courier's metrics; bitmap glyphs dot for dot. Built
// into the PDF module only (see pdf_module.h), so that the program itself
// loads cairo and the libraries under it only when a PDF is made.

#include <string>
#include <vector>

#include "render/page_model.h"
#include "render/pdf_document.h"

namespace quorva::render {

// The bytes of a PDF file with one page per page given (at least one).
// Throws RenderError when cairo fails.
std::string drawPdf(const std::vector<Page>& pages);

}  // namespace quorva::render
