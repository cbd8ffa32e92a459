/*
 * Classifies what stands at an output name with stat, which follows links, and maps devices, FIFOs
 * and sockets to OutputRefused codes of a private error category; replaceOutputFile writes only
 * after that check returns no error.
 */
#include "platform/output_file.h"

#include <sys/stat.h>

#include "platform/atomic_file.h"

namespace quorva {

namespace {

class OutputRefusedCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "output"; }
    std::string message(int condition) const override {
        switch (static_cast<OutputRefused>(condition)) {
            case OutputRefused::Device: return "a device, not a regular file";
            case OutputRefused::Fifo: return "a FIFO, not a regular file";
            case OutputRefused::Socket: return "a socket, not a regular file";
        }
        // A value outside the three enumerators, such as 0, falls past the switch to this generic
        // text.
        return "not a regular file";
    }
};

}  // namespace

const std::error_category& outputRefusedCategory() {
    // One function-local static, so every error_code made with this category compares equal by the
    // category's address.
    static const OutputRefusedCategory category;
    return category;
}

std::error_code checkOutputFile(const std::string& name) {
    struct stat info{};
    if (::stat(name.c_str(), &info) != 0) return {};  // nothing there (or a dangling link, replaced itself)
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return OutputRefused::Device;
    if (S_ISFIFO(info.st_mode)) return OutputRefused::Fifo;
    if (S_ISSOCK(info.st_mode)) return OutputRefused::Socket;
    return {};
}

std::error_code replaceOutputFile(const std::string& name, std::string_view content) {
    if (const std::error_code refused = checkOutputFile(name)) return refused;
    return replaceFileAtomically(name, content, kPrivateFileMode);
}

}  // namespace quorva
