/*
 * Runs the list picker on the console: it lays the list out in the open window with pickLayout,
 * then loops drawing it, reading one input event and passing it to stepPick until a step carries a
 * result.
 */
#include "window/pick_list.h"

#include "window/pick_step.h"
#include "window/pick_view.h"
#include "window/window_layer.h"

namespace quorva {

PickResult pickFromList(Ui& ui, int window, int colour, const std::vector<std::string>& items, int startIndex) {
    const Window* w = openWindowAt(ui, window);
    if (w == nullptr || items.empty()) return PickResult{PickEnd::NotShown, 0};
    const PickLayout list = pickLayout(*w, static_cast<int>(items.size()));
    PickState state = startPick(list, startIndex);

    const bool mouse = ui.console.hasMouse();
    if (mouse) ui.console.showPointer(true);
    ui.console.screen.cursorVisible = false;
    for (;;) {
        drawPickList(ui, list, items, colour, state);
        const InputEvent event = ui.console.readInput();
        // Mouse reports are dropped without a step when the console has no mouse.
        if (event.isMouse() && !mouse) continue;
        const PickStep step = stepPick(list, state, event);
        state = step.state;
        if (step.result) return *step.result;
    }
}

}  // namespace quorva
