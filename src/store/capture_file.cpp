#include "store/capture_file.h"

#include <algorithm>
#include <string>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "shell/session_state.h"
#include "store/data_file.h"
#include "store/file_messages.h"
#include "store/record_table.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"

namespace quorva {

namespace {

constexpr std::string_view kCaptureFile = "CAPTURE.QVR";

bool captureFileOpen(const SessionState& s) { return sameFileName(s.dataFileName, kCaptureFile); }

void refuseInCaptureFile(SessionState& s) { showError(s, "X Capture 2 Capture"); }

}  // namespace

void captureMenu(SessionState& s) {
    setPointerColumns(s, 32, 320);
    setPointerRows(s, 16, 32);
    s.menuItems = {"Capture Menu", "      Capture This Record", "Append Capture Records To This File",
                   "     Rename Capture.Qvr File"};
    s.captureMenuChoice = popupMenu(s, 0, 1, s.menuColour, s.menuColour, 3, 1, 3).choice;
}

void runCaptureMenuChoice(SessionState& s) {
    switch (s.captureMenuChoice) {
        case 1: captureRecord(s); break;
        case 2: appendCaptureRecords(s); break;
        case 3: renameCaptureFile(s); break;
        default: break;
    }
}

void captureRecord(SessionState& s) {
    if (captureFileOpen(s)) {
        refuseInCaptureFile(s);
        return;
    }
    touchFile(kCaptureFile);
    std::string content;
    if (!readWholeFile(kCaptureFile, content)) {
        showError(s, kCannotWrite);
        return;
    }
    // Written as record count + 1: bytes of a partial last record are overwritten.
    content.resize(content.size() / kRecordSize * kRecordSize);
    const Record& record = s.records[s.currentRecord];
    content.append(record.bytes.data(), kRecordSize);
    // The whole file is replaced: a failure leaves the captured records as they were.
    if (replaceFileAtomically(resolveName(kCaptureFile), content, dataFileMode(s))) showError(s, kCannotWrite);
}

void appendCaptureRecords(SessionState& s) {
    touchFile(kCaptureFile);
    // Counted from the bytes really read: the file's length alone can promise
    // records that cannot be read (a directory of that name).
    const std::string bytes = readWholeFile(kCaptureFile);
    const auto count = static_cast<long long>(bytes.size() / kRecordSize);
    if (count == 0) {
        alertTone(s);
        return;
    }
    const long long room = std::max(0, s.recordLimit - s.recordCount);
    const long long taken = std::min(count, room);
    for (long long i = 0; i < taken; ++i) {
        Record& slot = s.records[s.recordCount + 1];
        std::copy_n(bytes.data() + i * kRecordSize, kRecordSize, slot.bytes.data());
        // The note stays in the notes file of the file the record came from;
        // here its link would point at another record's note.
        if (slot.hasNote()) slot.setNoteLink(kBlankNoteLink);
        ++s.recordCount;
    }
    if (taken < count) maxRecordsMessage(s);
}

void renameCaptureFile(SessionState& s) {
    s.typedName = std::string(8, ' ');
    openWindow(s, 10, 17, 59, 19, 1, s.menuColour, ".QVR Extension Not Needed", windowNumber::NamePrompt);
    printInWindow(s, windowNumber::NamePrompt, " New Name to apply to Capture file: ");
    fieldInput(s, windowNumber::NamePrompt, s.typedName, 1, fieldOptions::PathAnswer, 0);
    closeWindow(s, windowNumber::NamePrompt);
    showCursor(s, false);

    if (captureFileOpen(s)) {
        refuseInCaptureFile(s);
        return;
    }
    if (s.typedName.find_first_not_of(' ') == std::string::npos) {
        alertTone(s);
        return;
    }
    touchFile(kCaptureFile);
    if (fileLength(kCaptureFile) <= 0) return;  // nothing captured: the name stays
    const std::string newName = makeBaseName(s.typedName) + ".QVR";
    if (fileExists(newName)) {
        showError(s, kNameInUse);
        return;
    }
    // A file of that name made in the meantime is not replaced.
    const std::error_code error = renameWithoutReplacing(resolveName(kCaptureFile), newName);
    if (error == std::errc::file_exists) showError(s, kNameInUse);
    else if (error) showError(s, kCannotRename);
}

}  // namespace quorva
