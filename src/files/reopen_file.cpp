#include "files/reopen_file.h"

#include "card_screen/screen_frame.h"
#include "files/file_results.h"
#include "platform/files.h"
#include "shell/session_state.h"
#include "store/data_file.h"

namespace quorva {

void reopenIfChanged(SessionState& s) {
    if (s.dataFileName != s.lastLoadedName || s.currentDirectory != s.loadedDirectory || s.pickedIndex != 0) {
        s.records.reset(s.recordLimit);
        drawBackground(s);
        drawStatusPanel(s);
        openDataFile(s);
        showOpenedFile(s, s);
        drawCardFrames(s);
        reportOpeningProblems(s, s);
    }
    s.lastLoadedName = s.dataFileName;
    s.loadedDirectory = currentWorkingDirectory();
}

}  // namespace quorva
