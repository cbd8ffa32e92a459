#include "print/print_notice.h"

#include <chrono>
#include <string>

#include "print/printer_connection.h"
#include "window/screen_helpers.h"
#include "window/ui.h"

namespace quorva {

namespace {

constexpr int kMessageRow = 23;
constexpr int kMessageColumn = 3;
constexpr auto kMoment = std::chrono::seconds(3);

// The notice as the screen shows it, from the message line's start to the
// screen's edge at most: a long file name keeps its end. Bytes outside
// printable ASCII (a name's UTF-8) show as "?".
std::string shownText(const std::string& notice) {
    constexpr std::size_t kRoom = kScreenColumns - kMessageColumn + 1;
    std::string text = " " + notice + " ";
    if (text.size() > kRoom) text = "..." + text.substr(text.size() - (kRoom - 3));
    for (char& ch : text)
        if (ch < ' ' || ch > '~') ch = '?';
    return text;
}

}  // namespace

void showPrintNotice(Ui& ui, PrinterConnection& printer) {
    const std::string notice = printer.takeNotice();
    if (notice.empty()) return;
    // The text may reach over the about box onto the cards: the screen is
    // given back as it was after the moment.
    const Screen before = ui.console.screen;
    const std::uint8_t colour = ui.textColour;
    colourNormal(ui);
    printAt(ui, kMessageRow, kMessageColumn, shownText(notice));
    ui.console.pauseUntilKey(kMoment);
    ui.console.screen = before;
    ui.textColour = colour;
}

}  // namespace quorva
