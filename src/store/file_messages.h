#pragma once
// Messages of the file dialogs for failures of the file system. Like every
// message line text they fit the 19 columns inside the about box.

#include <cstddef>
#include <string_view>

#include "platform/ascii_case.h"

namespace quorva {

inline constexpr std::string_view kCannotDelete = "Can't Delete File  ";
inline constexpr std::string_view kCannotRename = "Can't Rename File  ";
inline constexpr std::string_view kNameInUse = "Name Already In Use";
inline constexpr std::string_view kCannotWrite = "Can't Write File   ";

// File names compared without regard to case.
inline bool sameFileName(std::string_view a, std::string_view b) { return equalIgnoringCase(a, b); }

}  // namespace quorva
