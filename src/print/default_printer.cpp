/*
 * Uses the spooler when lpr is on the given path, else home PDF files.
 */
#include "print/default_printer.h"

#include "platform/program_search.h"

namespace quorva {

std::string defaultPrinterTarget(const char* searchPath) {
    return std::string(programOnPath("lpr", searchPath) ? kSpoolerPrinter : kHomePdfPrinter);
}

}  // namespace quorva
