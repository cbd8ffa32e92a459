/*
 * Opens the shared large window under window number Large, at one fixed rectangle with a single
 * border and its named colour.
 */
#include "window/large_window.h"

#include "window/window_layer.h"
#include "window/window_numbers.h"

namespace quorva {

namespace {

constexpr int kBlinkingWhiteOnBlue = 31;

}  // namespace

void openLargeWindow(Ui& ui, std::string_view title) {
    openWindow(ui, windowNumber::Large, {2, 2, 78, 24}, {Border::Single, kBlinkingWhiteOnBlue}, title);
}

}  // namespace quorva
