#pragma once
// The field input as a state and a step: the text being typed, the place of
// the cursor in it and the typing mode, and what one key does to them.
// Nothing here draws or waits.

#include <optional>
#include <string>
#include <string_view>

#include "window/field_input.h"

namespace quorva {

struct FieldState {
    std::string text;  // the working copy, as wide as the field
    int position = 1;  // 1..width + 1
    bool insert = false;
    bool operator==(const FieldState&) const = default;
};

struct FieldStep {
    FieldState state{};
    bool beep = false;                  // a character found no room (BeepWhenFull)
    std::optional<FieldResult> result{};  // set when the input ends
    bool storesText = false;            // with a result: the working copy becomes the answer
};

// The field as the input starts on `text`.
FieldState startField(const FieldRules& rules, std::string_view text);
FieldStep stepField(const FieldRules& rules, FieldState state, int key);

}  // namespace quorva
