// Alt+= works out the line being edited; Alt+A puts the last result back in.
#include "editor/line_value.h"

#include <algorithm>

#include "editor/editor_state.h"
#include "window/screen_helpers.h"
#include "window/ui.h"

namespace quorva {

namespace {
constexpr std::size_t kLineValueWidth = 19;
}

void lineValue(Ui& ui, EditorState& editor, std::string_view line) {
    int errorCode = 0;
    std::int64_t result = 0;
    std::string expression = normaliseExpression(line);
    evaluateExpression(expression, errorCode, result);
    if (errorCode == 0)
        editor.lineValueText = ("=" + valueText(result)).substr(0, kLineValueWidth);
    else
        editor.lineValueText = std::string(lineValueMessage(errorCode));

    setColour(ui, 15, 0);
    printAt(ui, 23, 3, std::string(kLineValueWidth, ' '));
    printAt(ui, 23, 3, editor.lineValueText);
    colourNormal(ui);
    editor.editColumn = 1;
}

void accumulate(EditorState& editor, std::string& line, int width) {
    // Only a result is put into the line: an error message is not a number.
    if (editor.lineValueText.empty() || editor.lineValueText.front() != '=') return;
    const int n = static_cast<int>(editor.lineValueText.size());
    // "= 36" gives "36"; "=-2.5" keeps its minus sign and gives "-2.5".
    const bool negative = editor.lineValueText.size() > 1 && editor.lineValueText[1] == '-';
    const std::string number = editor.lineValueText.substr(negative ? 1 : 2);
    // The line grows one past the field; the line editor cuts it back.
    const int kept = std::max(0, width - static_cast<int>(number.size()) + 1);
    line = number + line.substr(0, std::min<std::size_t>(static_cast<std::size_t>(kept), line.size()));
    editor.editColumn = negative ? n + 1 : n;
}

}  // namespace quorva
