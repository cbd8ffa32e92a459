#pragma once
// A laser printer of the PCL kind, fed a job byte by byte.

#include <string_view>

#include "render/job_limits.h"
#include "render/page_model.h"
#include "render/soft_font.h"

namespace quorva::render {

// A laser job, drawn as a PCL printer would. `fonts` is the printer's soft
// font memory: the job may add or delete fonts, and permanent ones outlive it.
// Throws RenderError when the job goes past `limits`.
RenderResult renderPcl(std::string_view bytes, SoftFontStore& fonts, const JobLimits& limits = {});

}  // namespace quorva::render
