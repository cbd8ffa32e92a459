#pragma once
// quorva --render FILE.prn OUT.pdf: a job saved from a file printer, as a PDF.

namespace quorva::render {

// `arguments` are the words after --render. Returns the exit status: 0 when
// the PDF was written, 1 with a message on standard error otherwise.
int renderCommand(int count, const char* const* arguments);

}  // namespace quorva::render
