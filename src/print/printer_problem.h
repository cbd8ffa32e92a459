#pragma once

#include <string_view>

namespace quorva {

struct Ui;
struct PrintJob;
class PrinterConnection;

// What a printer error leaves behind besides the ended job: the dot-matrix
// envelope and label printing mark the printing abandoned (printAbandoned).
enum class OnProblem { EndJob, MarkAbandoned };

// A job met a printer error: alert tone, the message in window 3 (the
// printing-in-progress box), one key. The job is over; nothing more is sent.
void printerProblem(Ui& ui, PrintJob& job, OnProblem onProblem);

// The set-up and the font download report their failures in an "Error" box of
// their own: the port is given up, alert tone, the message, one key, box closed.
void printerErrorBox(Ui& ui, PrinterConnection& printer, int window, int right, std::string_view message);

}  // namespace quorva
