#pragma once
// A dot-matrix printer: plain text on continuous forms.

#include <string_view>

#include "render/job_limits.h"
#include "render/page_model.h"

namespace quorva::render {

// A dot-matrix job on continuous letter-size forms: 10 characters per inch
// (12 after ESC ":"), 6 lines per inch, 66 lines to a form, the first a line
// below the form's top edge. Throws RenderError when the job goes past `limits`.
RenderResult renderDotMatrix(std::string_view bytes, const JobLimits& limits = {});

}  // namespace quorva::render
