// Alt+= works out the line being edited; Alt+A puts the last result back in.
#include "editor/line_value.h"

#include <algorithm>

#include "shell/session_state.h"
#include "window/screen_helpers.h"

namespace quorva {

namespace {
constexpr std::size_t kLineValueWidth = 19;
}

void lineValue(SessionState& s) {
    int errorCode = 0;
    std::int64_t result = 0;
    std::string expression = normaliseExpression(s.editLine);
    evaluateExpression(expression, errorCode, result);
    if (errorCode == 0)
        s.lineValueText = ("=" + valueText(result)).substr(0, kLineValueWidth);
    else
        s.lineValueText = std::string(lineValueMessage(errorCode));

    setColour(s, 15, 0);
    printAt(s, 23, 3, std::string(kLineValueWidth, ' '));
    printAt(s, 23, 3, s.lineValueText);
    colourNormal(s);
    s.editColumn = 1;
}

void accumulate(SessionState& s, int width) {
    // Only a result is put into the line: an error message is not a number.
    if (s.lineValueText.empty() || s.lineValueText.front() != '=') return;
    const int n = static_cast<int>(s.lineValueText.size());
    // "= 36" gives "36"; "=-2.5" keeps its minus sign and gives "-2.5".
    const bool negative = s.lineValueText.size() > 1 && s.lineValueText[1] == '-';
    const std::string number = s.lineValueText.substr(negative ? 1 : 2);
    // The line grows one past the field; the line editor cuts it back.
    const int kept = std::max(0, width - static_cast<int>(number.size()) + 1);
    s.editLine = number + s.editLine.substr(0, std::min<std::size_t>(static_cast<std::size_t>(kept), s.editLine.size()));
    s.editColumn = negative ? n + 1 : n;
}

}  // namespace quorva
