#pragma once
// Writing a finished document to a path the user named, as every file is
// written (platform/atomic_file.h), with the failure as a text to show.

#include <string>
#include <string_view>

namespace quorva {

// Puts `content` at `path`, replacing a file already there (keeping its
// permissions). Returns an error text, empty on success.
std::string replaceOutputFile(const std::string& path, std::string_view content);

enum class CreateOutcome { Created, AlreadyExists, Failed };

// Puts `content` at `path` only when no file has that name: an existing file
// is never overwritten, even one that appears meanwhile. `error` tells a failure.
CreateOutcome createOutputFile(const std::string& path, std::string_view content, std::string& error);

}  // namespace quorva
