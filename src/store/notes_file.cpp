// Placeholder until this area is built.
#include "store/notes_file.h"

#include "shell/session_state.h"

namespace quorva {

void openNotesFile(SessionState&) {}
void openNote(SessionState&) {}
void deleteRecord(SessionState&) {}

}  // namespace quorva
