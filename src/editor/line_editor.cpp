// The line editor: one fixed-width field on one screen row.
#include "editor/line_editor.h"

#include <algorithm>
#include <cstdio>

#include "platform/key_codes.h"
#include "store/record.h"
#include "window/screen_helpers.h"
#include "window/ui.h"

namespace quorva {

namespace {

// Scan lines of the text cursor: a taller cursor shows insert mode.
void setCursorShape(Ui& ui, const TypingMode& typing) {
    Screen& screen = ui.console.screen;
    screen.cursorBottom = typing.cursorBottomLine;
    screen.cursorTop = typing.insertMode ? typing.cursorBottomLine / 2 : typing.cursorBottomLine - 1;
}

// The CP437 box-drawing character a function key types, or 0.
int boxCharacter(int key) {
    switch (key) {
        case keys::F2: return 201;
        case keys::F3: return 205;
        case keys::F4: return 187;
        case keys::F6: return 186;
        case keys::F7: return 200;
        case keys::F8: return 188;
        case keys::F9: return 176;
        case keys::F10: return 177;
        case keys::AltF2: return 218;
        case keys::AltF3: return 196;
        case keys::AltF4: return 191;
        case keys::AltF5: return 179;
        case keys::AltF6: return 192;
        case keys::AltF7: return 217;
        case keys::AltF8: return 183;
        case keys::AltF9: return 212;
        case keys::AltF10: return 219;
        default: return 0;
    }
}

bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char ch) { return ch == ' ' || ch == '\0'; });
}

std::string threeDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d", value);
    return text;
}

// End of a full row in note-line mode: decides whether the last word moves on
// to the next row, and with which character after it.
void carryWord(Ui& ui, TypingMode& typing, LineEditResult& result, int width) {
    if (result.key == keys::Space || result.key == keys::Right) {
        result.exit = LineExit::NextStart;
        return;
    }
    const int key = readKeyCode(ui.console);
    result.key = key;
    result.exit = (key == keys::Backspace || key == keys::Left) ? LineExit::PreviousEnd : LineExit::CarryWord;
    if (key == keys::Del || key == keys::Right || key == keys::Space) {
        result.exit = LineExit::NextAfterFull;
        return;
    }
    if (key == keys::Ins) {
        typing.insertMode = !typing.insertMode;
        setCursorShape(ui, typing);
        result.exit = LineExit::NextAfterFull;
        return;
    }
    const std::size_t lastSpace = result.text.rfind(' ');
    const int wordLength = lastSpace == std::string::npos ? width : width - static_cast<int>(lastSpace + 1);
    if (wordLength > 30) {
        result.exit = LineExit::NextStart;
        return;
    }
    // Only a typed character travels with the word (a box-drawing key as the
    // character it types): an arrow or Enter pressed after a full row must not
    // leave its raw key bytes in the text.
    std::string typed;
    if (key >= 32 && key <= 254) typed = std::string(1, static_cast<char>(key));
    else if (const int box = boxCharacter(key)) typed = std::string(1, static_cast<char>(box));
    result.carried = result.text.substr(static_cast<std::size_t>(width - wordLength)) + typed;
}

}  // namespace

LineEditResult editField(Ui& ui, TypingMode& typing, const LineField& field) {
    const int left = field.left;
    const bool noteLine = field.mode == LineMode::NoteLine;
    const int width = field.right - left + 1;
    const auto w = static_cast<std::size_t>(width);
    std::string text = fitWidth(field.text, w);
    const bool startedBlank = isBlank(field.text);
    const int row = ui.console.screen.cursorRow + 1;
    LineEditResult result;

    int p = field.column;
    if (p == 0) p = ui.console.screen.cursorColumn + 1 - left + 1;
    if (p < 1) {
        p = 1;
        alertTone(ui);
    } else if (p > width) {
        p = width;
        alertTone(ui);
    }

    showCursor(ui, false);
    printAt(ui, row, left, text);
    setCursorShape(ui, typing);

    auto printFrom = [&](int column) {
        printAt(ui, row, left + column - 1, std::string_view(text).substr(static_cast<std::size_t>(column - 1)));
    };
    auto typeCharacter = [&](int code) {
        showCursor(ui, false);
        const char ch = static_cast<char>(code);
        if (typing.insertMode) {
            text.insert(static_cast<std::size_t>(p - 1), 1, ch);
            text.resize(w);
            printFrom(p);
        } else {
            text[static_cast<std::size_t>(p - 1)] = ch;
            printAt(ui, row, left + p - 1, std::string(1, ch));
        }
        ++p;
    };

    bool ended = false;
    while (!ended && p >= 1 && p <= width) {
        if (noteLine) {
            printAt(ui, 25, 78, threeDigits(p));
        } else {
            colourNormal(ui);
            printAt(ui, 8, 77, threeDigits(p));
            setColour(ui, 15, 0);
        }
        locate(ui, row, left + p - 1);
        showCursor(ui, true);
        int key = 0;
        try {
            key = readKeyCode(ui.console);
        } catch (const TerminationRequest& request) {
            // The program is ending: what was typed into the line goes with it.
            std::replace(text.begin(), text.end(), '\0', ' ');
            throw FieldInterrupted{request, std::move(text)};
        }
        result.key = key;

        if (key >= 32 && key <= 254) {
            typeCharacter(key);
            continue;
        }
        if (const int box = boxCharacter(key)) {
            typeCharacter(box);
            continue;
        }
        switch (key) {
            case keys::Backspace:
                --p;
                locate(ui, row, left + p - 1);
                showCursor(ui, false);
                if (p >= 1) {
                    if (typing.insertMode) {
                        text.erase(static_cast<std::size_t>(p - 1), 1);
                        text.push_back(' ');
                    } else {
                        text[static_cast<std::size_t>(p - 1)] = ' ';
                    }
                    printFrom(p);
                } else if (noteLine) {
                    result.exit = LineExit::PreviousEnd;
                }
                break;
            case keys::Esc:
                result.exit = LineExit::NoteMenu;
                ended = true;
                break;
            case keys::Enter:
                if (noteLine)
                    result.exit = typing.insertMode ? LineExit::Split : LineExit::NextStart;
                else
                    p = 0;  // the next call takes the column from where the caller puts the cursor
                ended = true;
                break;
            case keys::Up:
                result.exit = LineExit::PreviousLine;
                ended = true;
                break;
            case keys::Down:
                result.exit = LineExit::NextLine;
                ended = true;
                break;
            case keys::F5:
            case keys::AltN:
                if (noteLine) {
                    result.key = keys::Esc;
                    result.exit = LineExit::NextStart;
                }
                ended = true;
                break;
            case keys::Left:
                if (--p == 0) {
                    p = 1;
                    if (noteLine) {
                        result.exit = LineExit::PreviousEnd;
                        ended = true;
                    }
                }
                break;
            case keys::Right:
                if (++p > width && noteLine) {
                    result.exit = LineExit::NextStart;
                    ended = true;
                }
                break;
            case keys::Tab:
                if (p < width) {
                    if (typing.insertMode) {
                        text.insert(static_cast<std::size_t>(p - 1), 5, ' ');
                        text.resize(w);
                        printFrom(p);
                    } else {
                        p = p == 1 ? 5 : std::min(p + 5, width);
                    }
                } else {
                    if (noteLine) result.exit = LineExit::NextStart;
                    p = 4;
                    ended = true;
                }
                break;
            case keys::ShiftTab:
                if (p >= 6) {
                    p -= 5;
                } else if (noteLine) {
                    result.exit = LineExit::PreviousEnd;
                    ended = true;
                } else {
                    p = 1;
                }
                break;
            case keys::Home:
                p = 1;
                break;
            case keys::End: {
                const std::size_t last = text.find_last_not_of(' ');
                p = last == std::string::npos ? 1 : std::min(static_cast<int>(last) + 2, width);
                break;
            }
            case keys::Ins:
                typing.insertMode = !typing.insertMode;
                setCursorShape(ui, typing);
                break;
            case keys::Del:
                // A blank row is deleted whole, unless something was typed into it in this call.
                if (noteLine && startedBlank && isBlank(text)) {
                    result.exit = LineExit::DeleteLine;
                    result.text = field.text;
                    result.column = p;
                    return result;
                }
                text.erase(static_cast<std::size_t>(p - 1), 1);
                text.push_back(' ');
                printFrom(p);
                showCursor(ui, true);
                break;
            default:
                ended = true;
                break;
        }
    }

    std::replace(text.begin(), text.end(), '\0', ' ');
    result.text = text;
    result.column = p;

    if (noteLine) {
        if (p > width) {
            if (row < 23) {
                locate(ui, row + 1, left);
                showCursor(ui, true);
            }
            carryWord(ui, typing, result, width);
        }
    } else {
        Screen& screen = ui.console.screen;
        screen.cursorBottom = typing.cursorBottomLine;
        screen.cursorTop = typing.cursorBottomLine - 1;
    }
    return result;
}

int editLineUntil(Ui& ui, TypingMode& typing, std::string& line, int left, int right, int& column,
                  bool (*stops)(int), const std::function<void(const std::string&)>& keepTyped) {
    try {
        for (;;) {
            LineEditResult edited = editField(ui, typing, LineField{line, left, right, column});
            line = std::move(edited.text);
            column = edited.column;
            if (stops(edited.key)) return edited.key;
        }
    } catch (const FieldInterrupted& interrupted) {
        keepTyped(interrupted.text);
        throw;
    }
}

}  // namespace quorva
