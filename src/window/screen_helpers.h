#pragma once
// Screen helpers that write through the text cursor and the current colour,
// as the record screen and all messages do. Rows and columns are 1-based.

#include <string>
#include <string_view>

namespace quorva {

struct Ui;

// Current text colour: foreground 0..31 (16 and above blink), background 0..15
// (8 and above shown as that number minus 8).
void setColour(Ui& ui, int foreground, int background);
void colourNormal(Ui& ui);  // black on light grey
void colourBright(Ui& ui);  // bright white on light grey
void locate(Ui& ui, int row, int column);
void showCursor(Ui& ui, bool visible);
// Prints at the cursor in the current colour and advances it, wrapping at column 80.
void print(Ui& ui, std::string_view text);
void printAt(Ui& ui, int row, int column, std::string_view text);
// A message on the message line (row 23, column 3) as errors show it: alert
// tone, bright white on light grey, then black on light grey again.
void showError(Ui& ui, std::string_view text);
void raisedBox(Ui& ui, int row, int column, int innerRows, int innerWidth);
void alertTone(Ui& ui);
void recordClick(Ui& ui);
// Clears the whole screen in the current colour and homes the cursor.
void clearScreen(Ui& ui);

// A number as the program prints it: a leading space for the sign (" 5", "-5").
std::string signedNumber(long long value);
// The same followed by one trailing space (" 5 "), as numbers appear in printed text.
std::string numberText(long long value);

}  // namespace quorva
