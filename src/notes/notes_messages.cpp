/*
 * Reports a notes file error through the shared error display.
 */
#include "notes/notes_messages.h"

#include "window/screen_helpers.h"

namespace quorva {

void reportNotesFileError(Ui& ui) { showError(ui, " Notes File Error! "); }

}  // namespace quorva
