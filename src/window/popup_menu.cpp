/*
 * Shows a menu in a window of its own, saved from the screen and restored to it. It loops drawing
 * the items, reading input and stepping the state until stepMenu yields a result.
 */
#include "window/popup_menu.h"

#include "window/menu_step.h"
#include "window/menu_view.h"
#include "window/window_drawing.h"

namespace quorva {

MenuResult popupMenu(Ui& ui, const Menu& menu) {
    // An empty menu, or one over kMaxMenuItems items, is refused before anything is saved or
    // drawn.
    if (menu.items.empty() || menu.items.size() > kMaxMenuItems) return MenuResult{-1, 0};
    Window frame;
    frame.outer = menuFrame(menu);
    frame.border = menu.style.border;
    frame.colour = static_cast<std::uint8_t>(menu.style.colour & 0xFF);
    saveRectangle(ui, frame);
    drawWindowFrame(ui, frame, menu.title);

    const bool mouse = ui.console.hasMouse();
    if (mouse) ui.console.showPointer(true);
    ui.console.screen.cursorVisible = false;

    MenuState state;
    for (;;) {
        drawMenuItems(ui, menu, frame, state);
        const InputEvent event = ui.console.readInput();
        // Mouse reports are dropped when the console has no mouse, so only keys reach stepMenu.
        if (event.isMouse() && !mouse) continue;
        const MenuStep step = stepMenu(menu, state, event);
        state = step.state;
        if (step.result) {
            restoreRectangle(ui, frame);
            return *step.result;
        }
    }
}

}  // namespace quorva
