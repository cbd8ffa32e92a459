#pragma once
// Numbered text windows over the screen buffer (1..32), each saving the cells
// it covers, and the pop-up menu, one-line field input and list picker that
// every menu and prompt of the program goes through.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "window/ui.h"

namespace quorva {

// popupMenu exit-key mask bits.
namespace menuKeys {
constexpr int F1 = 1 << 0, F2 = 1 << 1, F3 = 1 << 2, F4 = 1 << 3, F5 = 1 << 4, F6 = 1 << 5;
constexpr int F7 = 1 << 6, F8 = 1 << 7, F9 = 1 << 8, F10 = 1 << 9, Left = 1 << 10, Right = 1 << 11;
}  // namespace menuKeys

// fieldInput exit-key mask bits (bits 0-9 are F1..F10).
namespace fieldKeys {
constexpr int Up = 1 << 10, Down = 1 << 11, CtrlPgUp = 1 << 12, CtrlPgDn = 1 << 13, Esc = 1 << 14;
}  // namespace fieldKeys

// fieldInput option bits.
namespace fieldOptions {
constexpr int KeepContents = 0x0001;
constexpr int RefuseLetters = 0x0002;
constexpr int RefuseDigits = 0x0004;
constexpr int RefuseSigns = 0x0008;
constexpr int Restrict = 0x0010;
constexpr int Upper = 0x0020;
constexpr int Lower = 0x0040;
constexpr int BeepWhenFull = 0x0080;
constexpr int InsDel = 0x0100;
constexpr int HomeKey = 0x0200;
constexpr int EndKey = 0x0400;
constexpr int StartInsert = 0x0800;
constexpr int ExitDiscards = 0x1000;
constexpr int EndWhenFull = 0x2000;

// The option sets the program's prompts use. The refusal bits only take
// effect together with Restrict; the prompts that carry them without it have
// always passed them so, and still do.
constexpr int TextAnswer = KeepContents | BeepWhenFull | InsDel;                // search text, names
constexpr int CountAnswer = RefuseLetters | RefuseSigns | BeepWhenFull | InsDel;  // starts blank
constexpr int PathAnswer = KeepContents | CountAnswer;                         // directory, capture name
constexpr int ShortAnswer = RefuseSigns | Upper | Lower | InsDel | EndKey;     // lower case, starts blank
constexpr int YesNoAnswer = KeepContents | ShortAnswer;
static_assert(TextAnswer == 385 && CountAnswer == 394 && PathAnswer == 395 && ShortAnswer == 1384 &&
              YesNoAnswer == 1385);
}  // namespace fieldOptions

// Returns 0 on success, -1 for any mode other than 5.
int initWindowLayer(Ui& ui, int mode);
// Returns `window` on success, -1 on failure (the screen is then untouched).
int openWindow(Ui& ui, int left, int top, int right, int bottom, int border, int colour,
               std::string_view title, int window);
void closeWindow(Ui& ui, int window);
// Returns `window`, or -1 when it is not open.
int printInWindow(Ui& ui, int window, std::string_view text);
void clearWindow(Ui& ui, int window);
void clearWindowArea(Ui& ui, int window, int left, int top, int right, int bottom);
void setWindowColour(Ui& ui, int window, int colour);
bool windowOpen(const Ui& ui, int window);

struct MenuResult {
    int choice = 0;  // 1..count, 0 after Esc or an exit key, -1 when the menu cannot be shown
    int keys = 0;    // 0 after Enter, else the keyboard word of the key (Esc 0x011B)
};
// Shows ui.menuItems[1..count] titled ui.menuItems[0]; left and top are 0-based.
MenuResult popupMenu(Ui& ui, int exitKeys, int border, int frameColour, int itemColour, int left,
                     int top, int count);

struct FieldResult {
    int result = 0;  // 1 after Enter, 0 after an exit key, -1 on failure
    int key = 0;     // the exit key's KeyCode (Esc 27)
};
// Edits `text` in place at the window's cursor; its length is the field width.
FieldResult fieldInput(Ui& ui, int window, std::string& text, int start, int options, int exitKeys,
                       std::string_view allowed = {});

struct PickResult {
    int result = 0;  // 1 after Enter, 0 after Esc, -1 when the window is not open
    int index = 0;   // 0-based index of the highlighted entry
};
PickResult pickFromList(Ui& ui, int window, int colour, const std::vector<std::string>& items,
                        int startIndex = 0);

void setPointerColumns(Ui& ui, int min, int max);
void setPointerRows(Ui& ui, int min, int max);
void hidePointer(Ui& ui);

}  // namespace quorva
