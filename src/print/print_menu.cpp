#include "print/print_menu.h"

#include "shell/session_state.h"
#include "window/window_layer.h"

namespace quorva {

namespace {

// Items 5, 8 and 11 are headings; choosing one shows the menu once more.
bool isHeading(int item) { return item == 5 || item == 8 || item == 11; }

bool needsLimitPrint(int item) {
    switch (item) {
        case 1: case 3: case 6: case 7: case 9: case 10: case 12: case 13: case 14: return true;
        default: return false;
    }
}

void fillPrintMenu(MenuItems& items) {
    items = {
        "LASER PRINTERS \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4",
        "\xB3      Envelope",
        "\xB3      Listing",
        "\xB3      Deposit",
        "\xB3      2 x 4 List (phone#)",
        "\xB3\xDALASER PRINTER LABEL STOCK",
        "\xB3\xB3     This Label",
        "\xB3\xB3     All Labels",
        "\xB3\xDA" "COPYING MACHINE LABEL STOCK",
        "\xB3\xB3     This Label",
        "\xB3\xB3     All Labels",
        "\xDA" "DOT MATRIX PRINTERS",
        "\xB3      Envelope",
        "\xB3      This Label",
        "\xB3      All Labels",
        "\xB3      Listing",
        "\xB3      2 x 4 List (phone#)",
    };
}

}  // namespace

void printMenu(SessionState& s) {
    setPointerColumns(s, 24, 264);
    setPointerRows(s, 24, 144);
    fillPrintMenu(s.menuItems);
    int choice = popupMenu(s, 0, 1, s.menuColour, s.menuColour, 2, 2, 16).choice;
    if (isHeading(choice)) choice = popupMenu(s, 0, 1, s.menuColour, s.menuColour, 2, 2, 16).choice;
    if (needsLimitPrint(choice)) s.printAllLines = askLimitPrint(s) == 1;
    hidePointer(s);
    s.printMenuChoice = choice;
}

int askLimitPrint(SessionState& s) {
    setPointerColumns(s, 40, 184);
    setPointerRows(s, 32, 40);
    s.menuItems = {"Limit Print?", "Print All 5 Lines", "Print Only 1st 3"};
    return popupMenu(s, 0, 1, s.menuColour, s.menuColour, 4, 3, 2).choice;
}

}  // namespace quorva
