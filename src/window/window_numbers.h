#pragma once
// The numbered windows the program opens. A number names one slot of the
// window layer: windows that share a number are never open at the same time.

namespace quorva::windowNumber {

constexpr int Prompt = 1;            // one-line prompt boxes and the file picker
constexpr int Help = 2;              // the edit-mode key list
constexpr int DownloadError = 2;     // the font download's error box
constexpr int PrintStatus = 3;       // the paper prompt, then "Printing in Progress"
constexpr int DeleteConfirm = 3;     // "Y to Confirm, N to Cancel"
constexpr int NamePrompt = 4;        // file names and the directory
constexpr int SetUpError = 4;        // the laser set-up's error box
constexpr int Large = 6;             // the calendar's large window
constexpr int Note = Large;          // the note editor, which opens the large window
constexpr int SoftFontQuestion = 7;  // "Select Previously Downloaded Font?"

}  // namespace quorva::windowNumber
