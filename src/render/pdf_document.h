#pragma once
// Pages as a PDF document, drawn with cairo: text in Liberation Mono (found
// through fontconfig), which has Courier's metrics; bitmap glyphs dot for dot.

#include <stdexcept>
#include <string>
#include <vector>

#include "render/page_model.h"

namespace quorva::render {

struct RenderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The bytes of a PDF file with one page per page given (at least one).
// Throws RenderError when cairo fails.
std::string pdfDocument(const std::vector<Page>& pages);

}  // namespace quorva::render
