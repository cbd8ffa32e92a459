/*
 * Lists the file names matching a pattern and lets the user pick one in a window titled by the
 * mode. The picked name is then loaded, deleted or kept as the font to send. Deleting refuses the
 * open card file and asks for confirmation first. The picked index stays in menus.pickedIndex,
 * where reopenIfChanged treats anything but 0 as a reason to read the file again.
 */
#include "files/file_picker.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files.h"
#include "files/confirm_delete.h"
#include "files/file_messages.h"
#include "print/print_job.h"
#include "store/card_file.h"
#include "store/card_file_delete.h"
#include "store/data_file.h"
#include "window/menu_choices.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"
#include "window/pick_list.h"

namespace quorva {

namespace {

void deleteDataFile(Ui& ui, const std::string& name) {
    const std::error_code error = deleteCardFile(name);
    // A file held by another program gets its own message; any other error gets the general one.
    if (error == std::errc::operation_would_block) showError(ui, kInUseNotDeleted);
    else if (error) showError(ui, kCannotDelete);
}

}  // namespace

void filePicker(Ui& ui, MenuChoices& menus, CardFile& file, PrintJob& job, std::string_view pattern,
                PickerMode mode) {
    // A font picked earlier is never sent again unless it is picked now.
    if (mode == PickerMode::Font) job.fontFileName.clear();

    std::vector<std::string> names = listMatching(pattern);
    if (names.empty()) {
        showError(ui, "No *.FNT Files Seen");
        return;
    }
    std::sort(names.begin(), names.end());
    // A single name gets an empty second entry, so the list always has at least two rows. Choosing
    // that entry gives an empty name, which loads or deletes nothing.
    if (names.size() == 1) names.emplace_back();

    setPointerColumns(ui, 32, 144);
    setPointerRows(ui, 40, 160);
    const char* title = mode == PickerMode::Delete ? "DELETE" : mode == PickerMode::Font ? "PICK FONT" : "LOAD";
    openWindow(ui, windowNumber::Prompt, {4, 5, 19, 22}, {Border::Single, menus.menuColour}, title);
    setWindowColour(ui, windowNumber::Prompt, menus.menuColour);
    menus.pickedIndex = 0;
    const PickResult pick = pickFromList(ui, windowNumber::Prompt, menus.menuColour, names, 0);
    menus.pickedIndex = pick.index;

    std::string chosen;
    // A pick that ended another way, or an index outside the list, leaves chosen empty.
    if (pick.end == PickEnd::Chosen && pick.index >= 0 && pick.index < static_cast<int>(names.size()))
        chosen = names[static_cast<std::size_t>(pick.index)];

    if (mode == PickerMode::Delete) {
        if (pick.end == PickEnd::Chosen && sameFileName(chosen, file.dataFileName)) {
            showError(ui, "Can't, File Is Open");
        } else if (!chosen.empty()) {
            if (confirmDelete(ui, menus)) deleteDataFile(ui, chosen);
        }
    } else if (mode == PickerMode::Font) {
        job.fontFileName = chosen;
    } else if (!chosen.empty()) {
        file.dataFileName = chosen;
        // Loading another card file drops any font picked earlier.
        job.fontFileName.clear();
    }
    hidePointer(ui);
    closeWindow(ui, windowNumber::Prompt);
}

}  // namespace quorva
