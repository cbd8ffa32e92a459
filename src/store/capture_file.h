#pragma once
// The capture file "CAPTURE.QVR" that carries records between data files.

namespace quorva {

struct SessionState;

void captureMenu(SessionState& s);
// Carries out s.captureMenuChoice.
void runCaptureMenuChoice(SessionState& s);
void captureRecord(SessionState& s);
void appendCaptureRecords(SessionState& s);
void renameCaptureFile(SessionState& s);

}  // namespace quorva
