// Placeholder until this area is built.
#include "shell/screen_frame.h"

#include "shell/session_state.h"

namespace quorva {

void drawBackground(SessionState&) {}
void drawStatusPanel(SessionState&) {}
void drawCardFrames(SessionState&) {}
void drawAboutBox(SessionState&) {}
void drawRecordArea(SessionState&) {}
void drawCardArrows(SessionState&) {}
// Slots are used as 1 to recordCount elsewhere, so currentRecord is expected within that range
// when this copies the record.
void showRecordScreen(SessionState& s) { s.editRecord = s.records[s.currentRecord]; }

}  // namespace quorva
