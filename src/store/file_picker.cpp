#include "store/file_picker.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "shell/session_state.h"
#include "store/data_file.h"
#include "store/file_messages.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"
#include "store/confirm_delete.h"

namespace quorva {

namespace {

// Deletes the chosen data file with its notes file and notes backup (its
// "$$L" backup stays), unless another program has it open. Failures are
// reported; the rest is still tried.
void deleteDataFile(SessionState& s, const std::string& name) {
    // The writer's lock, held until the files are gone: a card file another
    // program has open is not pulled from under it, nor opened meanwhile.
    FileLock lock;
    if (FileLock::acquire(writerLockName(cardFileTarget(name)), lock) == std::errc::operation_would_block) {
        showError(s, kInUseNotDeleted);
        return;
    }
    bool failed = !deleteFile(name);
    for (const char* extension : {"qvn", "$$N"}) {
        const std::string sibling = siblingName(name, extension);
        if (fileExists(sibling) && !deleteFile(sibling)) failed = true;
    }
    if (failed) showError(s, kCannotDelete);
}

}  // namespace

void filePicker(SessionState& s, std::string_view pattern, PickerMode mode) {
    // A font picked earlier is never sent again unless it is picked now.
    if (mode == PickerMode::Font) s.fontFileName.clear();

    std::vector<std::string> names = listMatching(pattern);
    if (names.empty()) {
        showError(s, "No *.FNT Files Seen");
        return;
    }
    std::sort(names.begin(), names.end());
    if (names.size() == 1) names.emplace_back();

    setPointerColumns(s, 32, 144);
    setPointerRows(s, 40, 160);
    const char* title = mode == PickerMode::Delete ? "DELETE" : mode == PickerMode::Font ? "PICK FONT" : "LOAD";
    openWindow(s, 4, 5, 19, 22, 1, s.menuColour, title, windowNumber::Prompt);
    setWindowColour(s, windowNumber::Prompt, s.menuColour);
    s.pickedIndex = 0;
    const PickResult pick = pickFromList(s, windowNumber::Prompt, s.menuColour, names, 0);
    s.pickedIndex = pick.index;

    std::string chosen;
    if (pick.result == 1 && pick.index >= 0 && pick.index < static_cast<int>(names.size()))
        chosen = names[static_cast<std::size_t>(pick.index)];

    if (mode == PickerMode::Delete) {
        if (pick.result == 1 && sameFileName(chosen, s.dataFileName)) {
            showError(s, "Can't, File Is Open");
        } else if (!chosen.empty()) {
            if (confirmDelete(s)) deleteDataFile(s, chosen);
        }
    } else if (mode == PickerMode::Font) {
        s.fontFileName = chosen;
    } else if (!chosen.empty()) {
        s.dataFileName = chosen;
        s.fontFileName.clear();
    }
    hidePointer(s);
    closeWindow(s, windowNumber::Prompt);
}

}  // namespace quorva
