// Placeholder until this area is built.
#include "print/note_print.h"

#include "shell/session_state.h"

namespace quorva {

void printNote(SessionState&) {}

}  // namespace quorva
