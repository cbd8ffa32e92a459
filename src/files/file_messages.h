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
// Another program writes this card file: shown at opening, and when a save is refused.
inline constexpr std::string_view kOpenElsewhere = "Open Elsewhere: R/O";
inline constexpr std::string_view kInUseNotSaved = "IN USE - NOT SAVED!";
inline constexpr std::string_view kInUseNotDeleted = "IN USE-NOT DELETED!";
// Another program has the capture file open: nothing is captured or renamed.
inline constexpr std::string_view kCaptureInUse = "Capture File In Use";
// The card file's directory cannot be written to (its lock cannot be made):
// the cards are shown, and saved only under a name elsewhere.
inline constexpr std::string_view kReadOnlyDirectory = "Read-Only Directory";
// What stands at the lock's name ("$$K") can be neither locked nor removed.
inline constexpr std::string_view kLockRefused = "$$K File Refused!  ";
// The file on disk is no longer the one loaded or last saved here.
inline constexpr std::string_view kChangedNotSaved = "CHANGED - NOT SAVED";
// The card file's directory was deleted or left: nothing is written elsewhere.
inline constexpr std::string_view kDirectoryLost = "Directory Is Gone! ";
inline constexpr std::string_view kBackupFailed = "Backup Not Made!   ";
// The "$$L" backup is not the whole file it copied: the old file stays as it is.
inline constexpr std::string_view kBackupIncomplete = "Backup Incomplete! ";

// File names compared without regard to case.
inline bool sameFileName(std::string_view a, std::string_view b) { return equalIgnoringCase(a, b); }

}  // namespace quorva
