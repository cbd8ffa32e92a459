#pragma once
// The file picker: a list of matching file names to load, delete or send.

#include <string_view>

namespace quorva {

struct CardFile;
struct MenuChoices;
struct PrintJob;
struct Ui;

// What the file picker is for: its title and what the chosen name does.
enum class PickerMode { Load, Delete, Font };

// Load puts the chosen name in dataFileName, Font in fontFileName; Delete
// deletes the chosen card file after confirmation.
void filePicker(Ui& ui, MenuChoices& menus, CardFile& file, PrintJob& job, std::string_view pattern,
                PickerMode mode);

}  // namespace quorva
