#pragma once
// The line editor shared by record lines, memo lines and note lines: it feeds
// keys to the line step and draws what they leave. The text is edited where
// its owner keeps it; the only state kept between fields is the typing mode.

#include <span>

#include "editor/line_step.h"

namespace quorva {

struct Ui;

// Whether typing inserts or overwrites, and the scan line the text cursor's
// shape is measured from (a taller cursor shows insert mode). Both outlast
// any one field: Ins in one line still holds in the next.
struct TypingMode {
    bool insertMode = false;
    int cursorBottomLine = 7;
};

// Edits `text` (the field's own characters, as wide as the field) starting
// in `column`, edit after edit, until one ends with a key that `stops`
// accepts; returns how that one ended, with `column` where it left the
// cursor. A `column` of 0 starts in the field's first place. When the program
// ends meanwhile, `text` holds what was typed so far.
LineEnd editLineUntil(Ui& ui, TypingMode& typing, const LineField& field, std::span<char> text, int& column,
                      bool (*stops)(int key));

}  // namespace quorva
