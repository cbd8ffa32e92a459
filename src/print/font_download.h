#pragma once

#include <string>

namespace quorva {

struct SessionState;

// Sends s.fontFileName to the printer as soft font 26.
void downloadFont(SessionState& s);

// The download's byte counter: 7 characters, right-aligned, "1,234".
std::string byteCounterText(long long count);

}  // namespace quorva
