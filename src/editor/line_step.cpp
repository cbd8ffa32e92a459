#include "editor/line_step.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "store/record.h"

namespace quorva {

namespace {

// A word longer than this is never carried to the next note line.
constexpr int kLongestCarriedWord = 30;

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

// The character a key types, or 0 for a key that types nothing.
int typedCharacter(int key) {
    if (key >= 32 && key <= 254) return key;
    return boxCharacter(key);
}

bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char ch) { return ch == ' ' || ch == '\0'; });
}

// Ends the edit. The field goes back with code-0 characters as spaces; a note
// line typed full waits for one more key before it ends.
void finish(LineStep& step, const LineField& field, int key, LineExit exit) {
    std::replace(step.text.begin(), step.text.end(), '\0', ' ');
    const bool full = field.mode == LineMode::NoteLine && step.state.column > field.width();
    if (full && key != keys::Space && key != keys::Right) {
        step.state.carrying = true;
        return;
    }
    step.end = LineEnd{key, full ? LineExit::NextStart : exit, {}};
}

// The key after a full note line: whether, and with what, its last word moves on.
void carryWord(LineStep& step, const LineField& field, int key) {
    step.state.carrying = false;
    LineEnd end{key, LineExit::CarryWord, {}};
    if (key == keys::Backspace || key == keys::Left) end.exit = LineExit::PreviousEnd;
    if (key == keys::Ins) step.state.insertMode = !step.state.insertMode;
    if (key == keys::Del || key == keys::Right || key == keys::Space || key == keys::Ins) {
        end.exit = LineExit::NextAfterFull;
    } else {
        const int width = field.width();
        const std::size_t lastSpace = step.text.rfind(' ');
        const int wordLength = lastSpace == std::string::npos ? width : width - static_cast<int>(lastSpace + 1);
        if (wordLength > kLongestCarriedWord) {
            end.exit = LineExit::NextStart;
        } else {
            // Only a typed character travels with the word (a box-drawing key as the
            // character it types): an arrow or Enter pressed after a full line must
            // not leave its raw key bytes in the text.
            end.carried = step.text.substr(static_cast<std::size_t>(width - wordLength));
            if (const int typed = typedCharacter(key)) end.carried.push_back(static_cast<char>(typed));
        }
    }
    step.end = std::move(end);
}

void typeAt(std::string& text, int p, int ch, bool insertMode) {
    const auto at = static_cast<std::size_t>(p - 1);
    if (insertMode) {
        const std::size_t width = text.size();
        text.insert(at, 1, static_cast<char>(ch));
        text.resize(width);
    } else {
        text[at] = static_cast<char>(ch);
    }
}

void removeAt(std::string& text, int p) {
    text.erase(static_cast<std::size_t>(p - 1), 1);
    text.push_back(' ');
}

}  // namespace

LineStep beginLine(const LineField& field, std::string_view text, int column, bool insertMode) {
    LineStep step{fitWidth(text, static_cast<std::size_t>(field.width())),
                  LineState{column, insertMode, isBlank(text), false}};
    int& p = step.state.column;
    if (p < 1 || p > field.width()) {
        p = std::clamp(p, 1, field.width());
        step.alert = true;
    }
    return step;
}

LineStep stepLine(const LineField& field, std::string_view text, LineState state, int key) {
    LineStep step{std::string(text), state};
    if (state.carrying) {
        carryWord(step, field, key);
        return step;
    }
    const bool noteLine = field.mode == LineMode::NoteLine;
    const int width = field.width();
    std::string& t = step.text;
    int& p = step.state.column;
    const bool insertMode = step.state.insertMode;

    if (const int ch = typedCharacter(key)) {
        typeAt(t, p, ch, insertMode);
        ++p;
    } else {
        switch (key) {
            case keys::Backspace:
                --p;
                if (p >= 1) {
                    if (insertMode) removeAt(t, p);
                    else t[static_cast<std::size_t>(p - 1)] = ' ';
                } else {
                    finish(step, field, key, noteLine ? LineExit::PreviousEnd : LineExit::None);
                    return step;
                }
                break;
            case keys::Esc:
                finish(step, field, key, LineExit::NoteMenu);
                return step;
            case keys::Enter:
                // Outside a note the next edit starts where the caller puts the cursor.
                if (!noteLine) {
                    p = 0;
                    finish(step, field, key, LineExit::None);
                } else {
                    finish(step, field, key, insertMode ? LineExit::Split : LineExit::NextStart);
                }
                return step;
            case keys::Up:
                finish(step, field, key, LineExit::PreviousLine);
                return step;
            case keys::Down:
                finish(step, field, key, LineExit::NextLine);
                return step;
            case keys::F5:
            case keys::AltN:
                // On a note line both close the note: they end it as Esc does.
                finish(step, field, noteLine ? keys::Esc : key, noteLine ? LineExit::NextStart : LineExit::None);
                return step;
            case keys::Left:
                if (--p == 0) {
                    p = 1;
                    if (noteLine) {
                        finish(step, field, key, LineExit::PreviousEnd);
                        return step;
                    }
                }
                break;
            case keys::Right:
                if (++p > width && noteLine) {
                    finish(step, field, key, LineExit::NextStart);
                    return step;
                }
                break;
            case keys::Tab:
                if (p < width) {
                    if (insertMode) {
                        t.insert(static_cast<std::size_t>(p - 1), 5, ' ');
                        t.resize(static_cast<std::size_t>(width));
                    } else {
                        p = p == 1 ? 5 : std::min(p + 5, width);
                    }
                    break;
                }
                p = 4;
                finish(step, field, key, noteLine ? LineExit::NextStart : LineExit::None);
                return step;
            case keys::ShiftTab:
                if (p >= 6) {
                    p -= 5;
                } else if (noteLine) {
                    finish(step, field, key, LineExit::PreviousEnd);
                    return step;
                } else {
                    p = 1;
                }
                break;
            case keys::Home: p = 1; break;
            case keys::End: {
                const std::size_t last = t.find_last_not_of(' ');
                p = last == std::string::npos ? 1 : std::min(static_cast<int>(last) + 2, width);
                break;
            }
            case keys::Ins: step.state.insertMode = !insertMode; break;
            case keys::Del:
                // A blank note line is deleted whole, unless something was typed into it in this edit.
                if (noteLine && state.startedBlank && isBlank(t)) {
                    step.end = LineEnd{key, LineExit::DeleteLine, {}};
                    return step;
                }
                removeAt(t, p);
                break;
            default:
                finish(step, field, key, LineExit::None);
                return step;
        }
    }
    // A key that takes the cursor out of the field ends the edit.
    if (p < 1 || p > width) finish(step, field, key, LineExit::None);
    return step;
}

}  // namespace quorva
