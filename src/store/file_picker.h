#pragma once
// The file picker: a list of matching file names to load, delete or send.

#include <string_view>

namespace quorva {

struct SessionState;

// What the file picker is for: its title and what the chosen name does.
enum class PickerMode { Load, Delete, Font };

void filePicker(SessionState& s, std::string_view pattern, PickerMode mode);

}  // namespace quorva
