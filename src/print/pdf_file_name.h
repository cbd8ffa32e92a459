#pragma once
// The file name of a PDF printer (QUORVA_PRINTER=pdf:PATH): a leading "~/"
// stands for the home directory, "%n" for the job's number.

#include <optional>
#include <string>
#include <string_view>

namespace quorva {

inline constexpr std::string_view kPdfPrinterPrefix = "pdf:";

// The PATH of a "pdf:PATH" printer target; nothing for any other target.
std::optional<std::string> pdfPrinterPath(std::string_view target);
// PATH with a leading "~/" put in terms of `home`.
std::string withHome(const std::string& path, const char* home);
// The reverse, for showing a file name: a path inside `home` as "~/...".
std::string withHomeShown(const std::string& path, const char* home);
bool numbersJobs(std::string_view path);
// PATH with every "%n" replaced by `jobNumber`.
std::string pathForJob(std::string_view path, int jobNumber);

}  // namespace quorva
