#pragma once
// The card being edited and what the editor keeps from one line to the next.

#include <array>
#include <string>

#include "editor/line_editor.h"
#include "store/record.h"

namespace quorva {

struct EditorState : TypingMode {
    Record editRecord;
    // Cursor column in the line being edited, 1-based; it carries over from
    // line to line and from one stay in edit mode to the next. 0 (its value at
    // start-up, and after Enter) starts the next line in its first column.
    int editColumn = 0;
    bool memoVisible = false;
    bool helpVisible = false;
    bool cardArrowToggle = false;
    std::string lineValueText;
    std::string fieldCopyBuffer;
    std::array<std::string, 5> recordCopyBuffer{};
};

}  // namespace quorva
