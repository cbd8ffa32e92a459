/*
 * Funnels every job's bytes through its PrinterConnection, filling in the default printer target
 * on first use. runPrinterJob and endPrinterJob catch PrinterError from sending or closing and
 * hand it to printerProblem, so it never escapes them. Small helpers pad record lines and cut them
 * to width.
 */
#include "print/printer_output.h"

#include <algorithm>
#include <cstdlib>

#include "print/default_printer.h"
#include "print/print_job.h"

namespace quorva {

void sendToPrinter(PrintJob& job, std::string_view bytes) {
    // An empty target is chosen once from PATH and stored on the job, so later sends in the same
    // job reuse it.
    if (job.printerTarget.empty()) job.printerTarget = defaultPrinterTarget(std::getenv("PATH"));
    job.printer.send(job.printerTarget, bytes);
}

void sendEscape(PrintJob& job, std::string_view command) {
    std::string bytes(kEsc);
    bytes += command;
    sendToPrinter(job, bytes);
}

// Negative counts give an empty string instead of a huge size_t.
std::string blanks(int count) { return std::string(static_cast<std::size_t>(std::max(count, 0)), ' '); }

std::string_view cutTo(std::string_view line, int width) {
    return line.substr(0, static_cast<std::size_t>(std::max(width, 0)));
}

void runPrinterJob(Ui& ui, PrintJob& job, OnProblem onProblem, const std::function<void()>& sendSteps) {
    try {
        sendSteps();
        job.printer.close();
    } catch (const PrinterError&) {
        printerProblem(ui, job, onProblem);
    }
}

void endPrinterJob(Ui& ui, PrintJob& job, OnProblem onProblem) {
    try {
        job.printer.close();
    } catch (const PrinterError&) {
        printerProblem(ui, job, onProblem);
    }
}

}  // namespace quorva
