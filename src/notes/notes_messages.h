#pragma once
// Messages about the notes file.

namespace quorva {

struct Ui;

// " Notes File Error! " on the message line, with the alert tone. Like every
// message it fits the 19 columns inside the about box: a longer text would be
// left over the box edge and the card frame below it.
void reportNotesFileError(Ui& ui);

}  // namespace quorva
