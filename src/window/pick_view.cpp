/*
 * Paints the picker's lines from its state and, when the list is at least two lines tall, the
 * scroll bar down the border column.
 */
#include "window/pick_view.h"

#include "window/cell_colour.h"
#include "window/window_drawing.h"

namespace quorva {

void drawPickList(Ui& ui, const PickLayout& list, const std::vector<std::string>& items, int colour,
                  const PickState& state) {
    const Rect& lines = list.lines;
    const std::uint8_t normal = static_cast<std::uint8_t>(colour & 0xFF);
    for (int line = 0; line < list.height(); ++line) {
        const int entry = state.top + line;
        const std::string_view text =
            entry < list.count ? std::string_view(items[static_cast<std::size_t>(entry)]) : "";
        const std::uint8_t attr = entry == state.index ? swappedCellColour(normal) : normal;
        putLine(ui, lines.top + line, lines.left, lines.width(), text, attr);
    }
    if (list.height() < 2) return;
    // The bar's two end cells use the swapped colour; the track cells between them use the normal
    // one.
    putCell(ui, lines.top, list.bar, 24, swappedCellColour(normal));
    putCell(ui, lines.bottom, list.bar, 25, swappedCellColour(normal));
    for (int row = lines.top + 1; row < lines.bottom; ++row) putCell(ui, row, list.bar, 177, normal);
    const int thumb = list.thumbRow(state.index);
    // thumbRow gives -1 for a two-line list, which has no track, so no thumb is drawn there.
    if (thumb > 0) putCell(ui, thumb, list.bar, 219, normal);
}

}  // namespace quorva
