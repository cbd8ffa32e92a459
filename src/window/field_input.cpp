/*
 * Drives the one-line field input on the console: it starts the state from the rules at the
 * window's cursor, then loops drawing the field, reading one key and passing it to stepField until
 * a step carries a result, beeping when a step asks.
 */
#include "window/field_input.h"

#include "window/field_step.h"
#include "window/field_view.h"
#include "window/window_layer.h"

namespace quorva {

FieldResult fieldInput(Ui& ui, int window, std::string& text, const FieldRules& rules) {
    const Window* w = openWindowAt(ui, window);
    // An empty text is a field of no width, so nothing is edited.
    if (w == nullptr || text.empty()) return FieldResult{FieldEnd::NotShown, 0};
    const FieldPlace place{*w, w->cursorRow, w->cursorColumn};
    FieldState field = startField(rules, text);
    for (;;) {
        drawField(ui, place, field);
        FieldStep step = stepField(rules, std::move(field), readKeyCode(ui.console));
        if (step.beep) ui.console.tone(kFieldFullBeep);
        field = std::move(step.state);
        if (step.result) {
            drawFieldText(ui, place, field);  // a field that ended by filling up shows its last character
            if (step.storesText) text = field.text;
            return *step.result;
        }
    }
}

}  // namespace quorva
