#include "shell/program_end_request.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/state_directory.h"
#include "shell/session_state.h"
#include "store/recovery_file.h"

namespace quorva {

namespace {

// The exit status of a program that could not keep its unsaved cards where
// the next start looks for them.
constexpr int kExitCardsNotKept = 1;

std::string reasonOf(const std::error_code& error) {
    if (error == std::errc::file_exists) return "every name from RECOVER1.QVR to RECOVR99.QVR is taken";
    return error.message();
}

}  // namespace

void endOnRequest(SessionState& s, int signal) {
    // No screen work: the terminal may be gone, and the console restores it on the way out.
    if (!hasUnsavedChanges(s)) throw ProgramEnd{128 + signal, {}};
    const RecoveryWritten beside = writeRecoveryFile(s);
    if (!beside.error) throw ProgramEnd{128 + signal, {}};
    // Nobody may be there to read a message: the cards go where the user's
    // own state is kept, and the exit status and a line on standard error tell.
    std::string message = "the unsaved cards could not be kept in a recovery file beside " + s.dataFileName + " (" +
                          reasonOf(beside.error) + ")";
    std::error_code error;
    const std::string directory = programStateDirectory(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"), error);
    const RecoveryWritten kept = directory.empty() ? RecoveryWritten{{}, error} : writeRecoveryFileIn(s, directory);
    if (!kept.error)
        message += "; they are kept in " + kept.dataFile;
    else
        message += "; nor in the state folder " + (directory.empty() ? std::string("under $XDG_STATE_HOME or $HOME") : directory) +
                   " (" + reasonOf(kept.error) + "): they are lost";
    throw ProgramEnd{kExitCardsNotKept, message};
}

}  // namespace quorva
