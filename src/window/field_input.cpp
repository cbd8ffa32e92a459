#include "window/field_input.h"

#include <algorithm>

#include "platform/ascii_case.h"
#include "platform/key_codes.h"
#include "window/cell_colour.h"
#include "window/window_layer.h"

namespace quorva {

namespace {

using namespace fieldOptions;

// The exit-key mask bit of a key, or -1 when no bit names it.
int exitBit(int key) {
    if (key <= keys::F1 && key >= keys::F10) return keys::F1 - key;
    switch (key) {
        case keys::Up: return 10;
        case keys::Down: return 11;
        case keys::CtrlPgUp: return 12;
        case keys::CtrlPgDn: return 13;
        case keys::Esc: return 14;
        default: return -1;
    }
}

bool admitted(int options, char ch) {
    const bool letterOrSpace = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == ' ';
    const bool digit = ch >= '0' && ch <= '9';
    const bool sign = ch == '.' || ch == '+' || ch == '-';
    if (letterOrSpace) return !(options & RefuseLetters);
    if (digit) return !(options & RefuseDigits);
    if (sign) return !(options & RefuseSigns);
    return false;  // with bit 4 set, only what bits 1-3 admit gets in
}

struct Field {
    Ui& ui;
    Window& w;
    int startRow, startColumn;  // window cursor at entry
    int width;

    // Screen position (0-based) of field position p (1-based).
    std::pair<int, int> place(int p) const {
        const int offset = startColumn + p - 1;
        const int row = w.interiorTop() - 1 + startRow + offset / w.interiorWidth();
        const int column = w.interiorLeft() - 1 + offset % w.interiorWidth();
        return {row, column};
    }
    void show(const std::string& text) const {
        for (int p = 1; p <= width; ++p) {
            auto [row, column] = place(p);
            // A field longer than the window may run over its bottom border (which
            // closing restores) but never below it, where nothing would restore it.
            if (Screen::inside(row, column) && row <= w.bottom - 1)
                ui.console.screen.at(row, column) =
                    Cell{static_cast<std::uint8_t>(text[static_cast<std::size_t>(p - 1)]), cellColour(w.colour)};
        }
    }
    void putCursor(int p) const {
        auto [row, column] = place(p);
        Screen& screen = ui.console.screen;
        screen.cursorRow = std::clamp(row, 0, std::min(kScreenRows, w.bottom) - 1);
        screen.cursorColumn = std::clamp(column, 0, kScreenColumns - 1);
        screen.cursorVisible = true;
    }
};

void removeAt(std::string& text, int p) {
    text.erase(static_cast<std::size_t>(p - 1), 1);
    text.push_back(' ');
}

}  // namespace

FieldResult fieldInput(Ui& ui, int window, std::string& text, int start, int options, int exitKeys,
                       std::string_view allowed) {
    if (!windowOpen(ui, window) || text.empty() || start == 0) return FieldResult{-1, 0};
    Window& w = ui.windowLayer.windows[static_cast<std::size_t>(window)];
    const int width = static_cast<int>(text.size());
    Field field{ui, w, w.cursorRow, w.cursorColumn, width};

    std::string work = (options & KeepContents) ? text : std::string(text.size(), ' ');
    bool insert = (options & StartInsert) != 0;
    int p = std::clamp(start, 1, width + 1);
    auto beep = [&] {
        if (options & BeepWhenFull) ui.console.tone(kFieldFullBeep);
    };

    field.show(work);
    for (;;) {
        field.putCursor(p);
        const int key = readKeyCode(ui.console);
        if (key == keys::Enter) {
            text = work;
            return FieldResult{1, 0};
        }
        const int bit = exitBit(key);
        if (bit >= 0) {
            if (exitKeys & (1 << bit)) {
                if (!(options & ExitDiscards)) text = work;
                return FieldResult{0, key};
            }
            continue;
        }
        switch (key) {
            case keys::Left: p = p == 1 ? width + 1 : p - 1; break;
            case keys::Right: p = p == width + 1 ? 1 : p + 1; break;
            case keys::Home:
                if (options & HomeKey) p = 1;
                break;
            case keys::End:
                if (options & EndKey) p = width + 1;
                break;
            case keys::CtrlEnd: insert = !insert; break;
            case keys::CtrlHome:
                work.assign(static_cast<std::size_t>(width), ' ');
                p = 1;
                break;
            case keys::Ins:
                if ((options & InsDel) && p < width) {
                    work.insert(static_cast<std::size_t>(p - 1), 1, ' ');
                    work.pop_back();
                }
                break;
            case keys::Del:
                // The last position can be deleted too (the character there becomes a space).
                if ((options & InsDel) && p <= width) removeAt(work, p);
                break;
            case keys::Backspace:
                if (p >= 2) removeAt(work, --p);
                break;
            case keys::Tab:
                if (p <= width - 5) {
                    work.replace(static_cast<std::size_t>(p - 1), 5, 5, ' ');
                    p += 5;
                }
                break;
            default: {
                if (key < 32 || key > 127) break;
                char ch = static_cast<char>(key);
                if (options & Upper) ch = upperAscii(ch);
                if ((options & Lower) && ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
                if (!allowed.empty()) {
                    if (allowed.find(ch) == std::string_view::npos) break;
                } else if ((options & Restrict) && !admitted(options, ch)) {
                    break;
                }
                if (!insert) {
                    if (p > width) {
                        beep();
                        break;
                    }
                    work[static_cast<std::size_t>(p - 1)] = ch;
                    ++p;
                } else {
                    if (work.back() != ' ') {
                        beep();
                        break;
                    }
                    if (p >= width) break;
                    work.insert(static_cast<std::size_t>(p - 1), 1, ch);
                    work.pop_back();
                    ++p;
                }
                if ((options & EndWhenFull) && p > width) {
                    field.show(work);
                    text = work;
                    return FieldResult{1, 0};
                }
                break;
            }
        }
        field.show(work);
    }
}

}  // namespace quorva
