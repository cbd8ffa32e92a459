#include "print/print_menu.h"

#include "print/print_job.h"
#include "window/menu_choices.h"
#include "window/window_layer.h"

namespace quorva {

namespace {

// Choosing a heading shows the menu once more.
bool isHeading(PrintItem item) {
    return item == PrintItem::LaserStockHeading || item == PrintItem::CopierStockHeading ||
           item == PrintItem::DotMatrixHeading;
}

// The jobs that print an address block ask how many of its lines.
bool needsLimitPrint(PrintItem item) {
    switch (item) {
        case PrintItem::LaserEnvelope:
        case PrintItem::Deposit:
        case PrintItem::LaserStockThisLabel:
        case PrintItem::LaserStockAllLabels:
        case PrintItem::CopierStockThisLabel:
        case PrintItem::CopierStockAllLabels:
        case PrintItem::DotMatrixEnvelope:
        case PrintItem::DotMatrixThisLabel:
        case PrintItem::DotMatrixAllLabels:
            return true;
        default:
            return false;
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

PrintItem printMenu(Ui& ui, MenuChoices& menus, PrintJob& job) {
    setPointerColumns(ui, 24, 264);
    setPointerRows(ui, 24, 144);
    fillPrintMenu(ui.menuItems);
    auto showMenu = [&] { return popupMenu(ui, 0, 1, menus.menuColour, menus.menuColour, 2, 2, 16).choice; };
    int choice = showMenu();
    if (isHeading(PrintItem{choice})) choice = showMenu();
    if (needsLimitPrint(PrintItem{choice})) job.printAllLines = askLimitPrint(ui, menus) == 1;
    hidePointer(ui);
    menus.printMenuChoice = choice;
    return PrintItem{choice};
}

int askLimitPrint(Ui& ui, const MenuChoices& menus) {
    setPointerColumns(ui, 40, 184);
    setPointerRows(ui, 32, 40);
    ui.menuItems = {"Limit Print?", "Print All 5 Lines", "Print Only 1st 3"};
    return popupMenu(ui, 0, 1, menus.menuColour, menus.menuColour, 4, 3, 2).choice;
}

}  // namespace quorva
