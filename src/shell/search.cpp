// Placeholder until this area is built.
#include "shell/search.h"

#include "shell/session_state.h"

namespace quorva {

void searchMenu(SessionState&) {}
void askSearchText(SessionState&) {}
void searchForward(SessionState&) {}
void findRecordNumber(SessionState&) {}

}  // namespace quorva
