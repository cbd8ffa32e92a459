#pragma once
// What the user is told of loading, saving and backing up the card file.

namespace quorva {

struct CardFile;
struct Ui;

// Saves the card file; returns false (after reporting on the message line) when the save failed.
bool saveDataFile(Ui& ui, CardFile& file);
// Refreshes the backups, reporting a failure; nothing in a session that does not write the file.
void makeBackups(Ui& ui, CardFile& file);
// The status panel's directory and file name of the card file just opened.
void showOpenedFile(Ui& ui, const CardFile& file);
// After a load: warns on the message line when the file could not be read, or
// when records past the table were kept aside.
void reportOpeningProblems(Ui& ui, const CardFile& file);

}  // namespace quorva
