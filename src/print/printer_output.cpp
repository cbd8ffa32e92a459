#include "print/printer_output.h"

#include <algorithm>

#include "print/printer_problem.h"
#include "shell/session_state.h"

namespace quorva {

void sendToPrinter(SessionState& s, std::string_view bytes) { s.printer.send(s.printerTarget, bytes); }

void sendEscape(SessionState& s, std::string_view command) {
    std::string bytes(kEsc);
    bytes += command;
    sendToPrinter(s, bytes);
}

std::string blanks(int count) { return std::string(static_cast<std::size_t>(std::max(count, 0)), ' '); }

std::string_view cutTo(std::string_view line, int width) {
    return line.substr(0, static_cast<std::size_t>(std::max(width, 0)));
}

void runPrinterJob(SessionState& s, bool marksAbandoned, void (*sendSteps)(SessionState&)) {
    try {
        sendSteps(s);
        s.printer.close();
    } catch (const PrinterError&) {
        printerProblem(s, marksAbandoned);
    }
}

void endPrinterJob(SessionState& s, bool marksAbandoned) {
    try {
        s.printer.close();
    } catch (const PrinterError&) {
        printerProblem(s, marksAbandoned);
    }
}

}  // namespace quorva
