/*
 * Chooses the interpreter for a job from its escape sequences, sending laser jobs to the PCL
 * printer and all others to the dot-matrix renderer.
 */
#include "render/render_job.h"

namespace quorva::render {

bool isLaserJob(std::string_view bytes) {
    // An ESC that is the last byte has no following character and is never counted.
    for (std::size_t at = bytes.find('\x1B'); at != std::string_view::npos && at + 1 < bytes.size();
         at = bytes.find('\x1B', at + 1)) {
        const char next = bytes[at + 1];
        if (next == 'E' || (next >= '!' && next <= '/')) return true;
    }
    return false;
}

RenderResult renderJob(std::string_view bytes, SoftFontStore& fonts, const JobLimits& limits) {
    return isLaserJob(bytes) ? renderPcl(bytes, fonts, limits) : renderDotMatrix(bytes, limits);
}

}  // namespace quorva::render
