#pragma once
// Characters of the outline font onto a page, joined into runs while they
// follow each other on one line at one pitch and size.

#include "render/job_limits.h"
#include "render/page_model.h"

namespace quorva::render {

// The Courier point size whose characters are `pitch` decipoints wide
// (a fixed-pitch character is 0.6 of the point size): 12 points at 10
// characters per inch, 10 points at 12.
inline double courierPointSize(double pitch) { return pitch / 10.0 / 0.6; }

// Throws RenderError when the text goes past the job's memory.
void placeCharacter(Page& page, JobBudget& budget, double x, double y, double pitch, double pointSize,
                    char32_t character);

}  // namespace quorva::render
