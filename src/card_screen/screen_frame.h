#pragma once
// The record screen's frame: background and logo, card strip, status panel, about box.

namespace quorva {

struct SessionState;

void drawBackground(SessionState& s);
void drawStatusPanel(SessionState& s);
void drawCardFrames(SessionState& s);
void drawAboutBox(SessionState& s);

}  // namespace quorva
