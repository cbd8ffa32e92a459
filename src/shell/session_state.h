#pragma once
// The program's state, composed of one part per area. Each part is declared
// in the layer that owns it; functions below the shell take only the parts
// they use. Tests build as many sessions as they like side by side.

#include <string>

#include "editor/editor_state.h"
#include "platform/clock.h"
#include "print/print_job.h"
#include "store/card_file.h"
#include "store/note_text.h"
#include "window/menu_choices.h"
#include "window/ui.h"

namespace quorva {

// Thrown to end the program; main and tests catch it.
struct ProgramEnd {
    int status = 0;
    std::string message;  // for standard error once the terminal is given back ("" for none)
};

struct SessionState : Ui, DateSource, MenuChoices, CardFile, NoteText, EditorState, PrintJob {
    explicit SessionState(Console& c) : Ui(c) {}

    std::string searchText;
    std::string sortLine = " ";
};

}  // namespace quorva
