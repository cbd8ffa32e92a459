#pragma once

namespace quorva {

struct SessionState;

// Sends s.fontFileName to the printer as soft font 26.
void downloadFont(SessionState& s);

}  // namespace quorva
