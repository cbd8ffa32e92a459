#pragma once
// The Print Menu and its "Limit Print?" question.

namespace quorva {

struct Ui;
struct MenuChoices;
struct PrintJob;

// The Print Menu's items by position; the headings are no job.
enum class PrintItem {
    Nothing = 0,  // Esc
    LaserEnvelope = 1,
    LaserListing = 2,
    Deposit = 3,
    LaserPhoneList = 4,
    LaserStockHeading = 5,
    LaserStockThisLabel = 6,
    LaserStockAllLabels = 7,
    CopierStockHeading = 8,
    CopierStockThisLabel = 9,
    CopierStockAllLabels = 10,
    DotMatrixHeading = 11,
    DotMatrixEnvelope = 12,
    DotMatrixThisLabel = 13,
    DotMatrixAllLabels = 14,
    DotMatrixListing = 15,
    DotMatrixPhoneList = 16,
};

// Shows the Print Menu and asks "Limit Print?" when the item needs it; leaves
// the choice in printMenuChoice and the answer in printAllLines, and returns it.
PrintItem printMenu(Ui& ui, MenuChoices& menus, PrintJob& job);

// "Limit Print?": 1 prints all five record lines, 2 or 0 (Esc) the first three.
int askLimitPrint(Ui& ui, const MenuChoices& menus);

}  // namespace quorva
