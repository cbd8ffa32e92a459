// Placeholder until this area is built.
#include "shell/record_sort.h"

#include "shell/session_state.h"

namespace quorva {

void askSortLine(SessionState&) {}
void sortRecords(SessionState&) {}

}  // namespace quorva
