#pragma once
// Drawing the field input from its state.

#include "window/field_step.h"
#include "window/ui.h"

namespace quorva {

// Where a field lies: in `window`, from the window cursor's place when the
// input began (0-based inside the interior), running on over the next lines.
struct FieldPlace {
    const Window& window;
    int row = 0;
    int column = 0;
};

// The whole field in the window's colour.
void drawFieldText(Ui& ui, const FieldPlace& place, const FieldState& field);
// The field and the visible cursor at its place, as the input waits for a key.
void drawField(Ui& ui, const FieldPlace& place, const FieldState& field);

}  // namespace quorva
