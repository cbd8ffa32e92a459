#pragma once
// A laser printer of the PCL kind, fed a job byte by byte.

#include <string_view>

#include "render/page_model.h"
#include "render/soft_font.h"

namespace quorva::render {

// A laser job, drawn as a PCL printer would. `fonts` is the printer's soft
// font memory: the job may add or delete fonts, and permanent ones outlive it.
RenderResult renderPcl(std::string_view bytes, SoftFontStore& fonts);

}  // namespace quorva::render
