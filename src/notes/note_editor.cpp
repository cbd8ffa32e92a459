#include "notes/note_editor.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "editor/editor_state.h"
#include "editor/line_editor.h"
#include "notes/note_context.h"
#include "notes/note_menu.h"
#include "platform/key_codes.h"
#include "store/note_text.h"
#include "window/large_window.h"
#include "window/screen_helpers.h"
#include "window/ui.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"

namespace quorva {

namespace {

constexpr int kFirstRow = 3;   // screen row of note line 1
constexpr int kLastRow = 23;   // screen row of note line 21
constexpr int kTextColumn = 3;
constexpr std::size_t kWidth = kNoteLineWidth;

// The note being edited and where the cursor stands in it.
struct NoteCursor {
    const NoteContext& n;
    int row = kFirstRow;
    int column = 1;  // the line editor's column on this row

    int line() const { return row - 2; }
    std::string& text(int line) { return n.note.noteLines[static_cast<std::size_t>(line)]; }
    std::string& current() { return text(line()); }
    // A line is printed as it is held: one shortened by a carry or a split shows
    // (and prints on paper) only its own characters until the line editor pads it.
    void printLine(int line) {
        printAt(n.ui, line + 2, kTextColumn, std::string_view(text(line)).substr(0, kWidth));
    }
    void printLinesFrom(int line) {
        for (int l = line; l <= kNoteLineCount; ++l) printLine(l);
    }
};

void showLineNumber(Ui& ui, int line) {
    const std::string number = std::to_string(line);
    printAt(ui, 25, 76, std::string(2 - std::min<std::size_t>(2, number.size()), ' ') + number);
}

void applyKey(NoteCursor& c, int key, LineExit& exit, std::string& lineCopyBuffer) {
    const NoteContext& n = c.n;
    switch (key) {
        case keys::Up: exit = LineExit::PreviousLine; break;
        case keys::Down: exit = LineExit::NextLine; break;
        case keys::PgUp: c.row = std::max(kFirstRow, c.row - 10); break;
        case keys::PgDn: c.row = std::min(kLastRow, c.row + 10); break;
        case keys::CtrlHome:
            c.row = kFirstRow;
            c.column = 1;
            break;
        case keys::CtrlEnd:
            c.row = kLastRow;
            c.column = static_cast<int>(std::min(kWidth, c.text(kNoteLineCount).size()));
            break;
        case keys::AltL: lineCopyBuffer = c.current(); break;
        case keys::AltC:
            if (lineCopyBuffer.size() >= 2)
                c.current() = lineCopyBuffer;
            else
                alertTone(n.ui);
            break;
        case keys::AltIns:
            for (int l = kNoteLineCount; l > c.line(); --l) c.text(l) = c.text(l - 1);
            c.current() = std::string(kWidth, ' ');
            showCursor(n.ui, false);
            c.printLinesFrom(c.line() + 1);
            break;
        case keys::AltDel: exit = LineExit::DeleteLine; break;
        case keys::AltO:
            // Columns 1-35 take the record copy buffer; columns 36-75 keep their text.
            for (int i = 0; i < kRecordLines && c.line() + i <= kNoteLineCount; ++i) {
                std::string& text = c.text(c.line() + i);
                text = fitWidth(n.editor.recordCopyBuffer[static_cast<std::size_t>(i)], kLineWidth) +
                       fitWidth(text, kWidth).substr(kLineWidth);
                c.printLine(c.line() + i);
            }
            break;
        case keys::CtrlY: c.current() = std::string(25, ' '); break;
        default: break;
    }
}

// The last word of a full line moves to the start of the next line, followed
// by the key typed after it. `editedRow` is the line as the edit left it.
void carryWord(NoteCursor& c, const std::string& carried, std::string_view editedRow) {
    const NoteContext& n = c.n;
    const int length = static_cast<int>(carried.size());
    c.column = length + 1;
    if (c.line() == kNoteLineCount) {
        alertTone(n.ui);
        return;
    }
    // The word is the end of the row the line editor handed back; only a typed key's
    // text follows it in the carried text, so the word's length is found in the row.
    const std::size_t lastSpace = fitWidth(editedRow, kWidth).rfind(' ');
    const int rowWord = lastSpace == std::string::npos ? kNoteLineWidth : kNoteLineWidth - static_cast<int>(lastSpace + 1);
    const int wordLength = std::min(rowWord, length);
    c.current() = fitWidth(c.current(), kWidth).substr(0, kWidth - static_cast<std::size_t>(wordLength));
    printAt(n.ui, c.row, 78 - wordLength, std::string(static_cast<std::size_t>(wordLength), ' '));
    std::string& next = c.text(c.line() + 1);
    next = fitWidth(carried + fitWidth(next, kWidth), kWidth);
    ++c.row;
}

// The window's interior from the cursor row to its last row.
void clearRowsFromCursor(const NoteCursor& c) {
    clearWindowArea(c.n.ui, windowNumber::Note, Rect{0, c.row - kFirstRow, kNoteLineWidth - 1, kLastRow - kFirstRow});
}

void splitLine(NoteCursor& c) {
    const NoteContext& n = c.n;
    // The window has no line below the last one: refuse rather than lose the text.
    if (c.line() == kNoteLineCount) {
        alertTone(n.ui);
        return;
    }
    for (int l = kNoteLineCount; l > c.line() + 1; --l) c.text(l) = c.text(l - 1);
    const std::string whole = fitWidth(c.current(), kWidth);
    const std::size_t cut = static_cast<std::size_t>(std::clamp(c.column, 1, kNoteLineWidth + 1) - 1);
    c.current() = whole.substr(0, cut);
    c.text(c.line() + 1) = whole.substr(cut);
    showCursor(n.ui, false);
    clearRowsFromCursor(c);
    c.printLinesFrom(c.line());
    ++c.row;
    c.column = 1;
}

void deleteLine(NoteCursor& c) {
    const NoteContext& n = c.n;
    showCursor(n.ui, false);
    clearRowsFromCursor(c);
    for (int l = c.line(); l < kNoteLineCount; ++l) c.text(l) = c.text(l + 1);
    c.text(kNoteLineCount) = std::string(kWidth, ' ');
    c.printLinesFrom(c.line());
}

// What the note window does once an edit of a line has ended with `key`.
enum class AfterEdit { GoOn, Close };

AfterEdit applyExit(NoteCursor& c, int key, LineExit exit, const std::string& carried, std::string_view editedRow) {
    const NoteContext& n = c.n;
    const bool lastLine = c.line() == kNoteLineCount;
    switch (exit) {
        case LineExit::PreviousEnd:
            if (c.line() == 1 && c.column <= kNoteLineWidth) {
                // Backspace hands back column 0, which is pulled into the field with the tone.
                if (c.column < 1) alertTone(n.ui);
                c.column = 1;
                break;
            }
            if (c.line() > 1 && c.column <= 1) --c.row;
            c.column = kNoteLineWidth;
            if (key == keys::Backspace) c.current() = fitWidth(c.current(), kWidth).substr(0, kWidth - 1);
            break;
        case LineExit::NextStart:
            if (!lastLine) {
                ++c.row;
                c.column = 1;
            } else if (key != keys::Esc) {
                alertTone(n.ui);
            }
            break;
        case LineExit::NextLine:
            if (lastLine)
                alertTone(n.ui);
            else
                ++c.row;
            break;
        case LineExit::PreviousLine:
            if (c.line() == 1)
                alertTone(n.ui);
            else
                --c.row;
            break;
        case LineExit::CarryWord: carryWord(c, carried, editedRow); break;
        case LineExit::Split: splitLine(c); break;
        case LineExit::NextAfterFull:
            if (lastLine) {
                alertTone(n.ui);
            } else {
                ++c.row;
                c.column = key == keys::Right ? 2 : 1;
            }
            break;
        case LineExit::DeleteLine: deleteLine(c); break;
        case LineExit::NoteMenu: {
            showCursor(n.ui, false);
            const AfterNoteMenu after = noteMenu(n);
            setColour(n.ui, 7, 1);
            return after == AfterNoteMenu::CloseNote ? AfterEdit::Close : AfterEdit::GoOn;
        }
        default: break;
    }
    // F5 and Alt+N end a note line as Esc.
    return key == keys::Esc ? AfterEdit::Close : AfterEdit::GoOn;
}

// Every key ends the edit of a note line: the note window acts on each.
bool anyKey(int) { return true; }

}  // namespace

void noteEditor(const NoteContext& n, std::string_view title) {
    openLargeWindow(n.ui, title);
    setColour(n.ui, 7, 1);
    printAt(n.ui, 25, 77, "1");
    showCursor(n.ui, false);
    NoteCursor c{n};
    c.printLinesFrom(1);

    std::string lineCopyBuffer;
    for (;;) {
        const int rowBefore = c.row;
        locate(n.ui, c.row, kTextColumn);
        showCursor(n.ui, false);
        // The line is edited where the note holds it, at its full width.
        std::string& line = c.current();
        line = fitWidth(line, kWidth);
        const LineEnd edited = editLineUntil(
            n.ui, n.editor, LineField{c.row, kTextColumn, kTextColumn + kNoteLineWidth - 1, LineMode::NoteLine}, line,
            c.column, anyKey);
        const std::string editedRow = line;
        LineExit exit = edited.exit;
        applyKey(c, edited.key, exit, lineCopyBuffer);
        const AfterEdit after = applyExit(c, edited.key, exit, edited.carried, editedRow);
        if (c.row != rowBefore) showLineNumber(n.ui, c.line());
        if (after == AfterEdit::Close) break;
    }

    printAt(n.ui, 25, 75, std::string(6, ' '));
    locate(n.ui, 1, 1);
    showCursor(n.ui, false);
    closeWindow(n.ui, windowNumber::Note);
    colourNormal(n.ui);
}

}  // namespace quorva
