#pragma once
// One-line field input: every prompt of the program edits its answer here.

#include <string>
#include <string_view>

#include "window/field_options.h"
#include "window/key_set.h"
#include "window/ui.h"

namespace quorva {

struct FieldRules {
    FieldOptions options{};
    KeySet exitKeys{};         // keys that end the input besides Enter (Esc, F1..F10, Up, Down ...)
    std::string_view allowed{};  // when not empty, the only characters taken
};

enum class FieldEnd {
    Enter,     // the answer is given
    ExitKey,   // left with one of the exit keys
    NotShown,  // the window is not open, or the field has no width
};

struct FieldResult {
    FieldEnd end = FieldEnd::Enter;
    int key = 0;  // the exit key's KeyCode (Esc 27), 0 otherwise
    bool operator==(const FieldResult&) const = default;
};

// Edits `text` in place at the window's cursor, starting in its first place;
// its length is the field width. The text is stored after Enter, and after an
// exit key too unless the options say ExitDiscards.
FieldResult fieldInput(Ui& ui, int window, std::string& text, const FieldRules& rules);

}  // namespace quorva
