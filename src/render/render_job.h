#pragma once
// Printer bytes in, pages out: the laser printer language for laser jobs and
// plain text for dot-matrix jobs. Nothing here draws; see pdf_document.h.

#include <string_view>

#include "render/dot_matrix.h"
#include "render/page_model.h"
#include "render/pcl_printer.h"
#include "render/soft_font.h"

namespace quorva::render {

// A job that resets a laser printer or sends its parameterised sequences is a
// laser job; anything else is a dot-matrix job.
bool isLaserJob(std::string_view bytes);
// Throws RenderError when the job goes past `limits`.
RenderResult renderJob(std::string_view bytes, SoftFontStore& fonts, const JobLimits& limits = {});

}  // namespace quorva::render
