#pragma once
// The request shown instead of the screen while the terminal is smaller than
// 80 x 25: the needed size first and plainly, then the size it has, then
// how to quit instead.

#include <string>
#include <vector>

namespace quorva {

// The request's lines for a terminal `width` columns wide and `height` rows
// high, broken between words and shortened until it fits.
std::vector<std::string> enlargeRequest(int width, int height);

// True for the keys that end the program from the request (q, Esc, F10,
// Ctrl+C): it ends as on a hangup, unsaved cards kept in a recovery file.
bool quitsEnlargeRequest(int key);

}  // namespace quorva
