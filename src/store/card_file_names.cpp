#include "store/card_file_names.h"

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "store/data_file.h"

namespace quorva {

CardFileNames cardFileNamesOf(std::string_view base) {
    const std::string dataName = makeBaseName(base) + ".QVR";
    CardFileNames names;
    names.data = resolveName(dataName);
    names.dataTarget = writeTargetOf(names.data, LinkHandling::WriteThroughLink);
    names.notes = resolveName(siblingName(dataName, "qvn"));
    names.sidecar = resolveName(siblingName(dataName, "qvs"));
    names.journal = siblingName(dataName, "$$J");
    names.lock = siblingName(names.dataTarget, "$$K");
    names.dataBackup = resolveName(siblingName(dataName, "$$L"));
    names.notesBackup = resolveName(siblingName(dataName, "$$N"));
    return names;
}

}  // namespace quorva
