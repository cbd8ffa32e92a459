/*
 * Reloads the card file and redraws the screen when its name, its directory or the picker's index
 * differ from what was last loaded. It then records the current name and directory as loaded, so
 * the next call reloads only after another change.
 */
#include "files/reopen_file.h"

#include "editor/screen_frame.h"
#include "files/file_results.h"
#include "platform/files.h"
#include "editor/editor_state.h"
#include "store/card_file.h"
#include "window/menu_choices.h"
#include "window/ui.h"
#include "store/data_file.h"

namespace quorva {

void reopenIfChanged(Ui& ui, const EditorState& editor, const MenuChoices& menus, CardFile& file,
                     PendingSyncs* later) {
    if (file.dataFileName != file.lastLoadedName || file.currentDirectory != file.loadedDirectory || menus.pickedIndex != 0) {
        file.records.reset(file.recordLimit);
        drawBackground(ui);
        drawStatusPanel(ui);
        openDataFile(file, later);
        showOpenedFile(ui, file);
        drawCardFrames(ui, editor);
        reportOpeningProblems(ui, file);
    }
    file.lastLoadedName = file.dataFileName;
    file.loadedDirectory = currentWorkingDirectory();
}

}  // namespace quorva
