#pragma once
// The record area: the current card's lines, memo and counters, and the card arrows.

namespace quorva {

struct CardFile;
struct EditorState;
struct Ui;

void drawRecordArea(Ui& ui, EditorState& editor, const CardFile& cards);
void drawCardArrows(Ui& ui, EditorState& editor);
// Copies slot currentRecord into editRecord and redraws the record area.
void showRecordScreen(Ui& ui, EditorState& editor, const CardFile& cards);
// Keeps currentRecord within the limit ("Max Records Reached" past it), makes
// it a blank card past the last one, then shows it.
void showCurrentRecord(Ui& ui, EditorState& editor, CardFile& cards);
// Alert tone and "Max Records Reached" on the message line.
void maxRecordsMessage(Ui& ui);

}  // namespace quorva
