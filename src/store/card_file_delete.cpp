#include "store/card_file_delete.h"

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "store/card_file_names.h"
#include "store/data_file.h"

namespace quorva {

std::error_code deleteCardFile(const std::string& name) {
    // The writer's lock, held until the files are gone: a card file another
    // program has open is not pulled from under it, nor opened meanwhile.
    FileLock lock;
    if (FileLock::acquire(cardFileNamesOf(name).lock, lock) == std::errc::operation_would_block)
        return std::make_error_code(std::errc::operation_would_block);
    bool failed = static_cast<bool>(removeFile(name));
    for (const char* extension : {"qvn", "$$N"}) {
        const std::string sibling = siblingName(name, extension);
        if (fileExists(sibling) && removeFile(sibling)) failed = true;
    }
    return failed ? std::make_error_code(std::errc::io_error) : std::error_code();
}

}  // namespace quorva
