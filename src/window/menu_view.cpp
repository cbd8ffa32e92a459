#include "window/menu_view.h"

#include "window/window_drawing.h"

namespace quorva {

namespace {

constexpr int kHighlight = 0x70;

}  // namespace

void drawMenuItems(Ui& ui, const Menu& menu, const MenuState& state) {
    const Rect frame = menuFrame(menu);
    const Rect inside = menu.style.border == Border::None ? frame : frame.inset(1);
    for (int item = 1; item <= static_cast<int>(menu.items.size()); ++item) {
        const std::string_view text = menu.items[static_cast<std::size_t>(item - 1)];
        const int colour = state.lit && item == state.highlighted ? kHighlight : menu.style.colour & 0xFF;
        for (int i = 0; i < inside.width(); ++i) {
            const auto ch = i < static_cast<int>(text.size())
                                ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)])
                                : std::uint8_t{' '};
            putCell(ui, frame.top + item, inside.left + i, ch, colour);
        }
    }
}

}  // namespace quorva
