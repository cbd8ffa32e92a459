/*
 * Turns one key or mouse report into the picker's next state, and into a result when the list
 * ends. stepPick handles keys itself and hands mouse reports to stepMouse; both finish with
 * keepInView so the highlighted entry stays on a visible line. The state goes in and comes back by
 * value, so the caller keeps it between steps, starting from startPick. A mouse choice takes a
 * press and a release on the same entry, with state.pressed carrying that entry from one report to
 * the next.
 */
#include "window/pick_step.h"

#include <algorithm>

#include "platform/key_codes.h"

namespace quorva {

namespace {

// Scrolls the list so that the highlighted entry is on one of its lines.
void keepInView(const PickLayout& list, PickState& state) {
    // Example: height 5, top 0 and index 7 move top to 7 - 5 + 1 = 3, so entries 3 to 7 are shown.
    if (state.index < state.top) state.top = state.index;
    if (state.index >= state.top + list.height()) state.top = state.index - list.height() + 1;
}

PickStep stepMouse(const PickLayout& list, PickState state, const InputEvent& event) {
    // Mouse reports are 0-based; the layout's rows and columns are 1-based.
    const int row = event.row + 1, column = event.column + 1;
    const Rect& lines = list.lines;
    const int entry = state.top + row - lines.top;
    const bool onBar = column == list.bar && row >= lines.top && row <= lines.bottom;
    const bool onEntry = lines.contains(row, column) && entry <= list.last();
    if (event.mouse == MouseAction::Release) {
        state.dragging = false;
        // A choice needs the release over the entry the press went down on; a release anywhere
        // else only forgets the press.
        if (onEntry && state.pressed == entry) return PickStep{state, PickResult{PickEnd::Chosen, state.pressed}};
        state.pressed = -1;
        return PickStep{state, std::nullopt};
    }
    if (state.dragging && column == list.bar) {
        // Dragging the thumb: the index follows its row on the track.
        const int track = list.height() - 2;
        // The track is the rows between the bar's two end cells. Example: height 10 gives a track
        // of 8; a row four below lines.top gives position 3 and, with last() at 99, index 3 * 99 /
        // 7 = 42.
        const int position = std::clamp(row - lines.top - 1, 0, std::max(0, track - 1));
        state.index = track > 1 ? position * list.last() / (track - 1) : 0;
    } else if (onEntry) {
        // Any report but a release over an entry highlights it and remembers it as pressed.
        state.index = entry;
        state.pressed = entry;
    } else if (onBar && event.mouse == MouseAction::Press) {
        const int thumb = list.thumbRow(state.index);
        if (row == lines.top) state.index = 0;
        else if (row == lines.bottom) state.index = list.last();
        else if (row == thumb) state.dragging = true;
        else if (row < thumb) state.index = std::max(0, state.index - list.height());
        else state.index = std::min(list.last(), state.index + list.height());
    }
    keepInView(list, state);
    return PickStep{state, std::nullopt};
}

}  // namespace

int PickLayout::last() const { return std::min(count, 255) - 1; }

int PickLayout::thumbRow(int index) const {
    const int track = height() - 2;
    if (track < 1) return -1;
    // max(1, ...) keeps a one-entry list from dividing by zero. Index 0 lands on the row just
    // below the top end, and last() on the row just above the bottom end.
    return lines.top + 1 + (index * (track - 1)) / std::max(1, last());
}

PickLayout pickLayout(const Window& window, int count) {
    return PickLayout{window.interior(), window.outer.right, count};
}

PickState startPick(const PickLayout& list, int startIndex) {
    PickState state;
    state.index = std::clamp(startIndex, 0, list.last());
    keepInView(list, state);
    return state;
}

PickStep stepPick(const PickLayout& list, PickState state, const InputEvent& event) {
    // Keys not matched below change nothing, but the list is still kept in view.
    if (event.isMouse()) return stepMouse(list, state, event);
    switch (event.key) {
        case keys::Up: state.index = std::max(0, state.index - 1); break;
        case keys::Down: state.index = std::min(list.last(), state.index + 1); break;
        case keys::Home: state.index = 0; break;
        case keys::End: state.index = list.last(); break;
        case keys::PgUp: state.index = std::max(0, state.index - list.height()); break;
        case keys::PgDn: state.index = std::min(list.last(), state.index + list.height()); break;
        case keys::Enter: return PickStep{state, PickResult{PickEnd::Chosen, state.index}};
        case keys::Esc: return PickStep{state, PickResult{PickEnd::Left, state.index}};
        default: break;
    }
    keepInView(list, state);
    return PickStep{state, std::nullopt};
}

}  // namespace quorva
