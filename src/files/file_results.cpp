#include "files/file_results.h"

#include <string_view>

#include "files/file_messages.h"
#include "platform/files.h"
#include "store/backups.h"
#include "store/card_file.h"
#include "store/data_file.h"
#include "window/screen_helpers.h"

namespace quorva {

namespace {

// Messages fit the message line inside the about box (19 columns).
constexpr std::string_view kSaveFailed = "ERROR - NOT SAVED! ";
constexpr std::string_view kOverLongFile = "Over 1002 Records! ";
constexpr std::string_view kUnreadableFile = "Can't Read File    ";
// The journal "$$J" beside the card file is not one this program may carry
// out: it is left as it is until a save writes its own journal in its place.
constexpr std::string_view kJournalRefused = "$$J File Refused!  ";
// A save an earlier run was cut off in: finished, not finished (the journal
// stays for the next try), or undone because its new files never reached the disk.
constexpr std::string_view kSaveFinished = "Last Save Finished ";
constexpr std::string_view kSaveUnfinished = "Can't Finish Save  ";
constexpr std::string_view kSaveUndone = "Last Save Undone   ";

}  // namespace

bool saveDataFile(Ui& ui, CardFile& file) {
    switch (writeCardFiles(file)) {
        case SaveOutcome::Saved: return true;
        case SaveOutcome::Failed: showError(ui, kSaveFailed); break;
        case SaveOutcome::InUse: showError(ui, kInUseNotSaved); break;
        case SaveOutcome::ChangedOnDisk: showError(ui, kChangedNotSaved); break;
        case SaveOutcome::DirectoryLost: showError(ui, kDirectoryLost); break;
    }
    return false;
}

void makeBackups(Ui& ui, CardFile& file) {
    if (!sessionWritesCardFile(file)) return;
    if (writeBackups(file, cardFileNamesOf(file))) showError(ui, kBackupFailed);
}

void showOpenedFile(Ui& ui, const CardFile& file) {
    colourNormal(ui);
    printAt(ui, 10, 68, currentWorkingDirectory().substr(0, 12));
    printAt(ui, 12, 68, file.dataFileName);
}

void reportOpeningProblems(Ui& ui, const CardFile& file) {
    switch (openingProblemOf(file)) {
        case OpeningProblem::Unreadable: showError(ui, kUnreadableFile); break;
        case OpeningProblem::OpenElsewhere: showError(ui, kOpenElsewhere); break;
        case OpeningProblem::ReadOnlyDirectory: showError(ui, kReadOnlyDirectory); break;
        case OpeningProblem::LockRefused: showError(ui, kLockRefused); break;
        case OpeningProblem::NoBackup: showError(ui, kBackupFailed); break;
        case OpeningProblem::OverLong: showError(ui, kOverLongFile); break;
        case OpeningProblem::JournalRefused: showError(ui, kJournalRefused); break;
        case OpeningProblem::JournalUnfinished: showError(ui, kSaveUnfinished); break;
        case OpeningProblem::SaveUndone: showError(ui, kSaveUndone); break;
        case OpeningProblem::SaveFinished: showError(ui, kSaveFinished); break;
        case OpeningProblem::None: break;
    }
}

}  // namespace quorva
