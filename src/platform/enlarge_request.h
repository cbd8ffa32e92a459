#pragma once
// The request shown instead of the screen while the terminal is smaller than
// 80 x 25: the needed size first and plainly, then the size it has.

#include <string>
#include <vector>

namespace quorva {

// The request's lines for a terminal `width` columns wide and `height` rows
// high, broken between words and shortened until it fits.
std::vector<std::string> enlargeRequest(int width, int height);

}  // namespace quorva
