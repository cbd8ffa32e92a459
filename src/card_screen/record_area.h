#pragma once
// The record area: the current card's lines, memo and counters, and the card arrows.

namespace quorva {

struct SessionState;

void drawRecordArea(SessionState& s);
void drawCardArrows(SessionState& s);
// Copies slot currentRecord into editRecord and redraws the record area.
void showRecordScreen(SessionState& s);

}  // namespace quorva
