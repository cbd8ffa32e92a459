#pragma once
// One-line field input: every prompt of the program edits its answer here.

#include <string>
#include <string_view>

#include "window/ui.h"

namespace quorva {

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

struct FieldResult {
    int result = 0;  // 1 after Enter, 0 after an exit key, -1 on failure
    int key = 0;     // the exit key's KeyCode (Esc 27)
};
// Edits `text` in place at the window's cursor; its length is the field width.
FieldResult fieldInput(Ui& ui, int window, std::string& text, int start, int options, int exitKeys,
                       std::string_view allowed = {});

}  // namespace quorva
