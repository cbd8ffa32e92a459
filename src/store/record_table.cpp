// Placeholder until this area is built.
#include "store/record_table.h"

#include "shell/session_state.h"

namespace quorva {

void blankRecord(SessionState&) {}
void ensureCurrentRecord(SessionState&) {}
void appendRecord(SessionState&) {}
void insertRecord(SessionState&) {}
void maxRecordsMessage(SessionState&) {}

}  // namespace quorva
