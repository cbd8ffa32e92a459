#pragma once
// The card being edited and the line editor's state.

#include <array>
#include <string>

#include "store/record.h"

namespace quorva {

struct EditorState {
    Record editRecord;
    std::string editLine;
    int editColumn = 0;
    int lastKey = 0;
    std::string lastKeyText;  // the text of lastKey: one or two characters
    bool insertMode = false;
    bool memoVisible = false;
    bool helpVisible = false;
    int cursorBottomLine = 7;
    bool cardArrowToggle = false;
    std::string lineValueText;
    std::string fieldCopyBuffer;
    std::array<std::string, 5> recordCopyBuffer{};
};

}  // namespace quorva
