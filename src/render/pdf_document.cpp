#include "render/pdf_document.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "render/pdf_module.h"

namespace quorva::render {

namespace {

#ifndef QUORVA_WITHOUT_CAIRO
using ModuleEntry = decltype(&quorva_pdf_document_v1);

// The directory of the running program, with its trailing slash.
std::string programDirectory() {
    std::array<char, 4096> path{};
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return {};
    const std::string program(path.data(), static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/') + 1);
}

// The module next to the program (a build directory), else where it is
// installed: found from the program's own place first, so an installed tree
// that was moved still finds its own module. The module stays loaded.
ModuleEntry loadModule() {
    std::vector<std::string> directories;
    if (const std::string here = programDirectory(); !here.empty())
        directories = {here, here + QUORVA_PDF_MODULE_FROM_BINDIR "/"};
    directories.emplace_back(QUORVA_PDF_MODULE_DIR "/");
    std::string failures;
    for (const std::string& directory : directories) {
        const std::string file = directory + kPdfModuleFile;
        if (access(file.c_str(), F_OK) != 0) continue;
        if (void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            if (void* entry = dlsym(module, kPdfModuleEntry)) return reinterpret_cast<ModuleEntry>(entry);
            failures = file + " has no " + kPdfModuleEntry;
        } else {
            failures = dlerror();
        }
    }
    throw RenderError(failures.empty() ? std::string("the PDF module ") + kPdfModuleFile + " is not installed"
                                       : failures);
}
#endif

}  // namespace

std::string pdfDocument(const std::vector<Page>& pages) {
    if (pages.empty()) throw RenderError("the job has no page to print");
#ifdef QUORVA_WITHOUT_CAIRO
    throw PdfUnavailable("PDF printing needs cairo: install libcairo2-dev (scripts/setup) and build Quorva again");
#else
    const ModuleEntry entry = loadModule();
    char* drawn = nullptr;
    std::size_t size = 0;
    std::array<char, 512> error{};
    if (entry(&pages, &drawn, &size, error.data(), error.size()) != 0) throw RenderError(error.data());
    const std::unique_ptr<char, decltype(&std::free)> owned(drawn, &std::free);
    return std::string(drawn, size);
#endif
}

}  // namespace quorva::render
