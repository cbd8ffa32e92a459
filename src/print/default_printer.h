#pragma once
// The printer when QUORVA_PRINTER names none: the print spooler where lpr is
// installed, else each job as a PDF file in the home directory.

#include <string>
#include <string_view>

namespace quorva {

inline constexpr std::string_view kSpoolerPrinter = "|lpr -l";
inline constexpr std::string_view kHomePdfPrinter = "pdf:~/quorva-%n.pdf";

// `searchPath`: the PATH lpr is looked for in.
std::string defaultPrinterTarget(const char* searchPath);

}  // namespace quorva
