/*
 * Carries out one in-line key on a line or memo line of the record being edited. The line's text
 * is copied out, changed by Alt+A, Alt+D or Alt+C, and written back into the record. Alt+L, Alt+B
 * and Alt+O act on the buffers and return early, without writing the line back. Any other key
 * returns None and leaves the record untouched.
 */
#include "editor/in_line_keys.h"

#include <string>

#include "editor/editor_state.h"
#include "editor/line_value.h"
#include "platform/key_codes.h"

namespace quorva {

namespace {

std::string_view textOf(const Record& card, CardLine line) {
    return line.part == CardPart::Lines ? card.line(line.number) : card.memo(line.number);
}

void setText(Record& card, CardLine line, std::string_view text) {
    if (line.part == CardPart::Lines)
        card.setLine(line.number, text);
    else
        card.setMemo(line.number, text);
}

}  // namespace

InLineKey carryOutInLineKey(Ui& ui, EditorState& editor, const DateSource& dates, CardLine line,
                            std::string_view asFound, int key) {
    Record& card = editor.editRecord;
    // Alt+A and Alt+D make the line longer; it keeps the field's width.
    std::string text(textOf(card, line));
    switch (key) {
        case keys::AltA: accumulate(editor, text, line.part == CardPart::Lines ? kLineWidth : kMemoWidth); break;
        case keys::AltD: insertDate(text, editor.editColumn, dates); break;
        case keys::AltL: markLine(ui, editor, text); return InLineKey::Done;
        case keys::AltC: text = editor.fieldCopyBuffer; break;
        case keys::AltB: {
            // Alt+B buffers a copy of the record with this line put back as the cursor found it,
            // so what was typed in the current edit is left out; the record itself is not changed.
            Record cardAsFound = card;
            setText(cardAsFound, line, asFound);
            bufferRecord(ui, editor, cardAsFound, line.part);
            return InLineKey::Done;
        }
        case keys::AltO: outputBuffer(ui, editor, line.part); return InLineKey::BufferWritten;
        default: return InLineKey::None;
    }
    setText(card, line, text);
    return InLineKey::Done;
}

}  // namespace quorva
