#pragma once
// The record screen's frame: background and logo, card strip, status panel, about box.

namespace quorva {

struct EditorState;
struct Ui;

void drawBackground(Ui& ui);
void drawStatusPanel(Ui& ui);
// The card strip, with the memo box when editor.memoVisible, and the about box.
void drawCardFrames(Ui& ui, const EditorState& editor);
void drawAboutBox(Ui& ui);

}  // namespace quorva
