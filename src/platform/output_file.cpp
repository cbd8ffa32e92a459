#include "platform/output_file.h"

#include "platform/atomic_file.h"

namespace quorva {

std::string replaceOutputFile(const std::string& path, std::string_view content) {
    const std::error_code error = replaceFileAtomically(path, content, kPrivateFileMode);
    return error ? error.message() : std::string();
}

CreateOutcome createOutputFile(const std::string& path, std::string_view content, std::string& error) {
    const std::error_code created = writeNewFile(path, content, kPrivateFileMode);
    if (!created) return CreateOutcome::Created;
    if (created == std::errc::file_exists) return CreateOutcome::AlreadyExists;
    error = created.message();
    return CreateOutcome::Failed;
}

}  // namespace quorva
