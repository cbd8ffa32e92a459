#pragma once
// Whether a command can be run by name, as the shell would find it.

#include <string_view>

namespace quorva {

// True when a directory of `searchPath` (PATH's form: directories separated
// by ":", an empty one the current directory; null: the system's default)
// holds an executable file `name`.
bool programOnPath(std::string_view name, const char* searchPath);

}  // namespace quorva
