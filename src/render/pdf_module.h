#pragma once
// The seam between the program and the PDF module (quorva-pdf.so), which the
// program loads with dlopen the first time it makes a PDF. Program and module
// are built from the same sources, so the pages pass by reference; a failure
// comes back as a message, never as an exception across the seam, and the PDF
// as a malloc'd buffer the caller frees.

#include <cstddef>
#include <vector>

#include "render/page_model.h"

namespace quorva::render {

inline constexpr char kPdfModuleFile[] = "quorva-pdf.so";
inline constexpr char kPdfModuleEntry[] = "quorva_pdf_document_v1";

}  // namespace quorva::render

// Returns 0 with the PDF in *pdf and *size, or non-zero with a message of at
// most errorSize bytes (NUL included) in error.
extern "C" int quorva_pdf_document_v1(const std::vector<quorva::render::Page>* pages, char** pdf,
                                      std::size_t* size, char* error, std::size_t errorSize);
