#pragma once

#include <string_view>

namespace quorva {

struct SessionState;

// A job met a printer error: alert tone, the message in window 3 (the
// printing-in-progress box), one key. The job is over; nothing more is sent.
// `marksAbandoned` is true for the dot-matrix envelope and label printing.
void printerProblem(SessionState& s, bool marksAbandoned);

// The set-up and the font download report their failures in an "Error" box of
// their own: the port is given up, alert tone, the message, one key, box closed.
void printerErrorBox(SessionState& s, int window, int right, std::string_view message);

}  // namespace quorva
