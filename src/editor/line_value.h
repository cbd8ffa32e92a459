#pragma once
// The line calculator of edit mode: the value of the line being edited, and
// the last value put into a line.

#include <string>
#include <string_view>

#include "editor/expression.h"

namespace quorva {

struct EditorState;
struct Ui;

// Alt+= on the line being edited: sets editor.lineValueText and shows it on row 23.
void lineValue(Ui& ui, EditorState& editor, std::string_view line);
// Alt+A: puts the last result into the front of `line`; `width` is the field width.
void accumulate(EditorState& editor, std::string& line, int width);

}  // namespace quorva
