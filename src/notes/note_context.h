#pragma once
// What the note window works on: the screen, the card being edited (its note
// link and the keys passed between the editor and its menu), the card file
// and its notes, and the printer for the Note Menu's print choices.

namespace quorva {

struct CardFile;
struct EditorState;
struct NoteText;
struct PrintJob;
struct Ui;

struct NoteContext {
    Ui& ui;
    EditorState& editor;
    CardFile& cards;
    NoteText& note;
    PrintJob& job;
};

}  // namespace quorva
