#pragma once
// Edit mode: walking through the records and editing their lines.

#include <functional>

namespace quorva {

struct CardFile;
struct DateSource;
struct EditorState;
struct Ui;

// What edit mode works on. A card's note takes more of the program than the
// editor holds (its menu prints), so the caller says how one is opened.
struct EditContext {
    Ui& ui;
    EditorState& editor;
    CardFile& cards;
    const DateSource& dates;
    std::function<void()> openNote;
};

// Runs until Esc; the main loop prints the mode labels around it.
void editMode(const EditContext& c);
void storeEditRecord(const EditorState& editor, CardFile& cards);
void clearBlankMarker(Ui& ui, EditorState& editor);

}  // namespace quorva
