#pragma once
// Where each menu's highlight was left, so a menu opens again on its last
// choice, and the colour the menus are drawn in.

namespace quorva {

struct MenuChoices {
    int menuChoice = 0;
    int fileMenuChoice = 0;
    int printMenuChoice = 0;
    int captureMenuChoice = 0;
    int quitChoice = 0;
    int menuColour = 23;
    int pickedIndex = 1;  // the file picker's last entry
};

}  // namespace quorva
