#pragma once
// Printer bytes in, pages out: the laser printer language for laser jobs and
// plain text for dot-matrix jobs. Nothing here draws; see pdf_document.h.

#include <string_view>

#include "render/page_model.h"
#include "render/soft_font.h"

namespace quorva::render {

// A laser job, drawn as a PCL printer would. `fonts` is the printer's soft
// font memory: the job may add or delete fonts, and permanent ones outlive it.
RenderResult renderPcl(std::string_view bytes, SoftFontStore& fonts);

// A dot-matrix job on continuous letter-size forms: 10 characters per inch
// (12 after ESC ":"), 6 lines per inch, 66 lines to a form.
RenderResult renderDotMatrix(std::string_view bytes);

// A job that resets a laser printer or sends its parameterised sequences is a
// laser job; anything else is a dot-matrix job.
bool isLaserJob(std::string_view bytes);
RenderResult renderJob(std::string_view bytes, SoftFontStore& fonts);

}  // namespace quorva::render
