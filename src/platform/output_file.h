#pragma once
// Files the user names for the program's output (a PDF, an export): written
// whole like every file (see atomic_file.h), and only ever as regular files.
// A device such as /dev/null, a FIFO or a socket standing at the name, or
// where a link there points, is refused: the rename that puts a new file in
// place would replace it with a regular file, for every user of it when the
// program runs as root. (A printer device named in QUORVA_PRINTER is no output
// file: the printer port opens and writes it as the device it is.)

#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace quorva {

enum class OutputRefused { Device = 1, Fifo, Socket };

const std::error_category& outputRefusedCategory();
inline std::error_code make_error_code(OutputRefused refused) {
    return {static_cast<int>(refused), outputRefusedCategory()};
}

}  // namespace quorva

template <>
struct std::is_error_code_enum<quorva::OutputRefused> : std::true_type {};

namespace quorva {

// Why `name` may not be written as an output file; none when nothing stands
// there or it is a regular file (or a directory, which the write reports).
std::error_code checkOutputFile(const std::string& name);

// Replaces `name` with `content` as a whole (a new file private, 0600),
// unless checkOutputFile refuses it.
std::error_code replaceOutputFile(const std::string& name, std::string_view content);

}  // namespace quorva
