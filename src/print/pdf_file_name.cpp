/*
 * Builds the file name a PDF printer writes to. It strips the "pdf:" prefix from the target,
 * expands a leading "~/" with the home directory or folds the home directory back into "~/" for
 * display, and puts the job number in place of each "%n".
 */
#include "print/pdf_file_name.h"

namespace quorva {

namespace {
constexpr std::string_view kJobNumber = "%n";
}

std::optional<std::string> pdfPrinterPath(std::string_view target) {
    // substr clamps to the target's length, so a target shorter than the prefix just compares
    // unequal.
    if (target.substr(0, kPdfPrinterPrefix.size()) != kPdfPrinterPrefix) return std::nullopt;
    return std::string(target.substr(kPdfPrinterPrefix.size()));
}

std::string withHome(const std::string& path, const char* home) {
    // Only a leading "~/" is expanded. Any other path, or a missing or empty home, is returned as
    // it is.
    if (path.rfind("~/", 0) != 0 || home == nullptr || *home == '\0') return path;
    std::string base = home;
    // For example, home "/h/" with "~/a.pdf" gives "/h" + "/a.pdf" = "/h/a.pdf", with no doubled
    // slash.
    if (base.back() == '/') base.pop_back();
    return base + path.substr(1);
}

std::string withHomeShown(const std::string& path, const char* home) {
    if (home == nullptr || *home == '\0') return path;
    std::string base = home;
    if (base.back() != '/') base += '/';
    // A home of "/" is skipped, since every absolute path would otherwise show as "~/...". With
    // home "/h", "/h/x.pdf" shows as "~/x.pdf".
    if (base == "/" || !path.starts_with(base)) return path;
    return "~/" + path.substr(base.size());
}

bool numbersJobs(std::string_view path) { return path.find(kJobNumber) != std::string_view::npos; }

std::string pathForJob(std::string_view path, int jobNumber) {
    std::string result;
    const std::string number = std::to_string(jobNumber);
    for (std::size_t at = 0; at < path.size();) {
        // The path is scanned left to right, so "job%n-%n.pdf" with job 3 becomes "job3-3.pdf".
        if (path.substr(at, kJobNumber.size()) == kJobNumber) {
            result += number;
            at += kJobNumber.size();
        } else {
            result += path[at++];
        }
    }
    return result;
}

}  // namespace quorva
