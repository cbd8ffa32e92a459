// Placeholder until this area is built.
#include "editor/copy_buffers.h"

#include "shell/session_state.h"

namespace quorva {

void showFieldBuffer(SessionState&) {}
void showRecordBuffer(SessionState&) {}
void markLine(SessionState&) {}
void copyLine(SessionState&) {}
void bufferRecord(SessionState&, bool) {}
void outputBuffer(SessionState&, bool) {}
void insertDate(SessionState&) {}

}  // namespace quorva
