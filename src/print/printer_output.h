#pragma once
// How every job reaches the printer: bytes go straight to the port named by
// printerTarget; a failure is thrown as PrinterError for the job to handle.

#include <functional>
#include <string>
#include <string_view>

#include "platform/printer_port.h"
#include "print/printer_problem.h"

namespace quorva {

struct Ui;
struct PrintJob;

inline constexpr std::string_view kEsc = "\x1B";
inline constexpr std::string_view kCrLf = "\r\n";
inline constexpr std::string_view kFormFeed = "\x0C";

void sendToPrinter(PrintJob& job, std::string_view bytes);
// ESC followed by `command`.
void sendEscape(PrintJob& job, std::string_view command);
std::string blanks(int count);
// The first `width` characters of a record line (the whole line when wider).
std::string_view cutTo(std::string_view line, int width);

// Runs a job's sending steps and ends its printer job; a printer error on the
// way goes to printerProblem, after which control returns as if the job had ended.
void runPrinterJob(Ui& ui, PrintJob& job, OnProblem onProblem, const std::function<void()>& sendSteps);
// Ends the printer job; a failure at the close goes to printerProblem.
void endPrinterJob(Ui& ui, PrintJob& job, OnProblem onProblem);

}  // namespace quorva
