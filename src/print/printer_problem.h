#pragma once

namespace quorva {

struct SessionState;

// A job met a printer error: alert tone, the message in window 3 (the
// printing-in-progress box), one key. The job is over; nothing more is sent.
// `marksAbandoned` is true for the dot-matrix envelope and label printing.
void printerProblem(SessionState& s, bool marksAbandoned);

}  // namespace quorva
