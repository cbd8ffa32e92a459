#pragma once
// The record screen: background and logo, card strip, status panel, about box.

namespace quorva {

struct SessionState;

void drawBackground(SessionState& s);
void drawStatusPanel(SessionState& s);
void drawCardFrames(SessionState& s);
void drawAboutBox(SessionState& s);
void drawRecordArea(SessionState& s);
void drawCardArrows(SessionState& s);
// Copies slot currentRecord into editRecord and redraws the record area.
void showRecordScreen(SessionState& s);

}  // namespace quorva
