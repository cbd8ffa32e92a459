#pragma once
// The field and record copy buffers, and the date stamp. Each works on the
// line being edited, which the record and memo editors hand in.

#include <string>
#include <string_view>

namespace quorva {

struct DateSource;
struct EditorState;
struct Record;
struct Ui;

// Which part of the card the record buffer is taken from or put into.
enum class CardPart { Lines, Memo };

void showFieldBuffer(Ui& ui, const EditorState& editor);
void showRecordBuffer(Ui& ui, const EditorState& editor);
void markLine(Ui& ui, EditorState& editor, std::string_view line);  // Alt+L
// Alt+B: the record buffer takes the lines of `card` (or its memo lines).
void bufferRecord(Ui& ui, EditorState& editor, const Record& card, CardPart part);
void outputBuffer(Ui& ui, EditorState& editor, CardPart part);            // Alt+O
void insertDate(std::string& line, int column, const DateSource& dates);  // Alt+D

}  // namespace quorva
