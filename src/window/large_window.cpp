#include "window/large_window.h"

#include "window/window_layer.h"
#include "window/window_numbers.h"

namespace quorva {

namespace {

constexpr int kBlinkingWhiteOnBlue = 31;

}  // namespace

void openLargeWindow(Ui& ui, std::string_view title) {
    openWindow(ui, 2, 2, 78, 24, 1, kBlinkingWhiteOnBlue, title, windowNumber::Large);
}

}  // namespace quorva
