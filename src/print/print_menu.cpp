/*
 * Shows the Print Menu and returns the chosen item. Picking a heading shows the menu once more.
 * For items that print an address block, it then asks "Limit Print?" and stores the answer in
 * job.printAllLines. The position chosen is stored in menus.printMenuChoice and converted straight
 * to PrintItem, so entry i of the item list must match PrintItem value i + 1.
 */
#include "print/print_menu.h"

#include <array>
#include <string_view>

#include "print/print_job.h"
#include "window/menu_choices.h"
#include "window/popup_menu.h"
#include "window/window_layer.h"

namespace quorva {

namespace {

// Choosing a heading shows the menu once more.
bool isHeading(PrintItem item) {
    // Headings are positions 5, 8 and 11, the rows that open each label stock and the dot-matrix
    // group.
    return item == PrintItem::LaserStockHeading || item == PrintItem::CopierStockHeading ||
           item == PrintItem::DotMatrixHeading;
}

// The jobs that print an address block ask how many of its lines.
bool needsLimitPrint(PrintItem item) {
    // These are the envelope, deposit and label jobs of both printers, each of which prints record
    // lines.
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

// The sixteen entries map to choices 1 to 16 in order, so adding or moving one shifts every
// PrintItem after it.
constexpr std::array<std::string_view, 16> kPrintMenuItems = {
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

}  // namespace

PrintItem printMenu(Ui& ui, MenuChoices& menus, PrintJob& job) {
    setPointerColumns(ui, 24, 264);
    setPointerRows(ui, 24, 144);
    auto showMenu = [&] {
        return popupMenu(ui, {.title = "LASER PRINTERS \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4",
                              .items = kPrintMenuItems,
                              .left = 2,
                              .top = 2,
                              .style = {Border::Single, menus.menuColour}})
            .choice;
    };
    int choice = showMenu();
    // The menu is shown again only once. A second heading pick is returned as is and runPrintJob
    // does nothing with it.
    if (isHeading(PrintItem{choice})) choice = showMenu();
    // Only answer 1 keeps all five lines; 2 or Esc (0) limits the block to the first three.
    if (needsLimitPrint(PrintItem{choice})) job.printAllLines = askLimitPrint(ui, menus) == 1;
    hidePointer(ui);
    // Stored even when the choice is Nothing or a heading.
    menus.printMenuChoice = choice;
    return PrintItem{choice};
}

int askLimitPrint(Ui& ui, const MenuChoices& menus) {
    setPointerColumns(ui, 40, 184);
    setPointerRows(ui, 32, 40);
    static constexpr std::array<std::string_view, 2> kItems = {"Print All 5 Lines", "Print Only 1st 3"};
    // The two items give choices 1 and 2, and Esc gives 0.
    return popupMenu(ui, {.title = "Limit Print?",
                          .items = kItems,
                          .left = 4,
                          .top = 3,
                          .style = {Border::Single, menus.menuColour}})
        .choice;
}

}  // namespace quorva
