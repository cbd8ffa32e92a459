// The line editor's loop: keys fed to the step, the field drawn from its
// state, the text edited where its owner keeps it.
#include "editor/line_editor.h"

#include "testkit.h"
#include "window/screen_helpers.h"

namespace quorva {
namespace {

using testkit::regionShows;
using testkit::SessionTest;

constexpr LineField kCardLine{9, 28, 62, LineMode::Field};
constexpr LineField kNoteLine{5, 3, 77, LineMode::NoteLine};

bool anyKey(int) { return true; }
bool onlyF12(int key) { return key == keys::F12; }

class LineEditorTest : public SessionTest {
protected:
    // Edits `text` in `field` on the queued keys; false when the script ran out first.
    bool edit(const LineField& field, std::string& text, int& column, bool (*stops)(int) = anyKey) {
        try {
            end = editLineUntil(s, s, field, text, column, stops);
            return true;
        } catch (const ScriptEnd&) {
            return false;
        }
    }
    LineEnd end;
};

TEST_F(LineEditorTest, TypingShowsTheLineTheColumnAndTheCursor) {
    std::string text = fitWidth("ABC", kLineWidth);
    int column = 5;
    s.insertMode = true;
    setColour(s, 15, 0);
    keys({'Q'});
    EXPECT_FALSE(edit(kCardLine, text, column));
    EXPECT_EQ(text, fitWidth("ABC Q", kLineWidth));
    // The column in black on light grey beside the card; the line in bright white on black.
    EXPECT_TRUE(regionShows(console.screen, {77, 8, 79, 8}, "\n  6\n", "\nnnn\n", {{0x70, 'n'}}));
    EXPECT_TRUE(regionShows(console.screen, {27, 9, 63, 9}, "\n ABC Q\n",
                            "\n." + std::string(35, 'W') + ".\n", {{0x07, '.'}, {0x0F, 'W'}}));
    EXPECT_EQ(console.screen.cursorRow, 8);
    EXPECT_EQ(console.screen.cursorColumn, 32);
    EXPECT_TRUE(console.screen.cursorVisible);
    EXPECT_EQ(console.screen.cursorTop, 3);  // insert: 7/2 .. 7
    EXPECT_EQ(console.screen.cursorBottom, 7);
    EXPECT_EQ(s.textColour, 0x0F);
}

TEST_F(LineEditorTest, InsChangesTheCursorShapeAndACardLineEndsInOverwriteShape) {
    std::string text(kLineWidth, ' ');
    int column = 1;
    keys({keys::Ins});
    EXPECT_FALSE(edit(kCardLine, text, column));
    EXPECT_TRUE(s.insertMode);
    EXPECT_EQ(console.screen.cursorTop, 3);
    keys({keys::F12});
    EXPECT_TRUE(edit(kCardLine, text, column));
    EXPECT_TRUE(s.insertMode);
    EXPECT_EQ(console.screen.cursorTop, 6);  // the overwrite shape again on return
    // A note line keeps the shape of its typing mode.
    keys({keys::F12});
    EXPECT_TRUE(edit(kNoteLine, text = std::string(75, ' '), column));
    EXPECT_EQ(console.screen.cursorTop, 3);
}

TEST_F(LineEditorTest, DroppedKeysGoOnEditingAndTheEndsAreFeltWithATone) {
    // Column 0 starts in the first column, silently.
    std::string text = fitWidth("ABC", kLineWidth);
    int column = 0;
    keys({keys::F12});
    EXPECT_TRUE(edit(kCardLine, text, column, onlyF12));
    EXPECT_EQ(column, 1);
    EXPECT_EQ(console.alertTones(), 0);

    // Backspace in column 1 ends an edit in column 0: the next edit pulls it back with the tone.
    keys({keys::Backspace, 'x', keys::F12});
    EXPECT_TRUE(edit(kCardLine, text, column, onlyF12));
    EXPECT_EQ(text, fitWidth("xBC", kLineWidth));
    EXPECT_EQ(console.alertTones(), 1);

    // Typing into the last column stores the character and ends the edit one
    // column beyond; the next edit pulls the cursor back with the tone.
    column = 35;
    keys({'Z', 'Y', keys::F12});
    EXPECT_TRUE(edit(kCardLine, text, column, onlyF12));
    EXPECT_EQ(text.substr(33), " Y");
    EXPECT_EQ(column, 35);
    EXPECT_EQ(console.alertTones(), 3);
}

TEST_F(LineEditorTest, AFullNoteLineWaitsForItsNextKeyOnTheLineBelow) {
    setColour(s, 7, 1);
    std::string line = fitWidth(std::string(69, 'a') + " word", 75);
    int column = 75;
    keys({'x'});
    EXPECT_FALSE(edit(kNoteLine, line, column));
    // The cursor waits at the start of the next row; the column shown is still the last.
    EXPECT_EQ(console.screen.cursorRow, 5);
    EXPECT_EQ(console.screen.cursorColumn, 2);
    EXPECT_TRUE(console.screen.cursorVisible);
    EXPECT_EQ(line.back(), 'x');
    EXPECT_EQ(text(25, 78, 3), " 75");
    EXPECT_EQ(attr(25, 78), 0x17);

    // On the last row of the note window the cursor stays on the row, hidden.
    console.script.clear();
    const LineField lastRow{23, 3, 77, LineMode::NoteLine};
    line = fitWidth(std::string(69, 'a') + " word", 75);
    column = 75;
    keys({'x'});
    EXPECT_FALSE(edit(lastRow, line, column));
    EXPECT_EQ(console.screen.cursorRow, 22);
    EXPECT_EQ(console.screen.cursorColumn, 77);
    EXPECT_FALSE(console.screen.cursorVisible);
}

TEST_F(LineEditorTest, AnEndingProgramFindsTheTypedTextInTheField) {
    std::string text = std::string("A\0C", 3) + std::string(32, ' ');
    int column = 4;
    keys({'d'});
    console.endSignal = 1;
    EXPECT_THROW(edit(kCardLine, text, column), TerminationRequest);
    // Left as a finished edit leaves it: code-0 characters as spaces.
    EXPECT_EQ(text, fitWidth("A Cd", kLineWidth));
}

}  // namespace
}  // namespace quorva
