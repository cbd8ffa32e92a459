#include "store/card_file_names.h"

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "store/data_file.h"

namespace quorva {

namespace {

CardFileNames namesOfDataFile(const std::string& dataName) {
    CardFileNames names;
    NameResolver siblings;  // the directory listed once for all the names not there as given
    names.data = siblings.resolve(dataName);
    names.dataTarget = ownedFileOf(names.data);
    // The user's own card file kept in another folder (a link of theirs to a
    // file of theirs): its pair lives there, so the notes and the sidecar
    // found beside the link are followed like it, and when there are none
    // here, those beside the file it leads to are the pair's. The journal and
    // the lock go with the pair, so that a program opening it there directly
    // finds them.
    const bool pairElsewhere = names.dataTarget != names.data;
    const auto companion = [&](std::string_view extension) {
        const std::string here = siblings.resolve(siblingName(dataName, extension));
        if (identityOf(here)) return ownedFileOf(here);
        return pairElsewhere ? ownedFileOf(siblingName(names.dataTarget, extension)) : here;
    };
    names.notes = companion("qvn");
    names.sidecar = companion("qvs");
    names.journal = pairElsewhere ? siblingName(names.dataTarget, "$$J") : siblingName(dataName, "$$J");
    names.lock = siblingName(names.dataTarget, "$$K");
    names.dataBackup = siblings.resolve(siblingName(dataName, "$$L"));
    names.notesBackup = siblings.resolve(siblingName(dataName, "$$N"));
    return names;
}

}  // namespace

CardFileNames cardFileNamesOf(std::string_view base) { return namesOfDataFile(makeBaseName(base) + ".QVR"); }

CardFileNames cardFileNamesIn(const std::string& directory, std::string_view base) {
    return namesOfDataFile(directory + "/" + makeBaseName(base) + ".QVR");
}

}  // namespace quorva
