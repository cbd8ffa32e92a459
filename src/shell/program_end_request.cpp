#include "shell/program_end_request.h"

#include "shell/session_state.h"
#include "store/recovery_file.h"

namespace quorva {

void endOnRequest(SessionState& s, int signal) {
    // No screen work: the terminal may be gone, and the console restores it on the way out.
    if (hasUnsavedChanges(s)) writeRecoveryFile(s);
    throw ProgramEnd{128 + signal};
}

}  // namespace quorva
