// Placeholder until this area is built.
#include "store/capture_file.h"

#include "shell/session_state.h"

namespace quorva {

void captureMenu(SessionState&) {}
void runCaptureMenuChoice(SessionState&) {}
void captureRecord(SessionState&) {}
void appendCaptureRecords(SessionState&) {}
void renameCaptureFile(SessionState&) {}

}  // namespace quorva
