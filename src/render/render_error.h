#pragma once
// A job that cannot be drawn: the PDF module is missing or cairo failed, or
// the job goes past what a printer accepts (see job_limits.h). The message
// says which, for the printer-problem handling or the command line.

#include <stdexcept>

namespace quorva::render {

struct RenderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace quorva::render
