/*
 * Tests the one-line calculator. lineValue reads an edit-mode line, evaluates it and puts the
 * result or an error message both in s.lineValueText and on screen row 23. valueText formats a
 * signed count of ten-thousandths. evaluateExpression does nothing once an error code is set.
 * accumulate writes the last worked-out number in front of a line and moves the edit column past
 * it. The cases show evaluation strictly left to right with no operator precedence, brackets
 * first, and results rounded to four decimals, halves to even.
 */
#include "editor/line_value.h"

#include <string>

#include "testkit.h"
#include "window/screen_helpers.h"

namespace quorva {
namespace {

using testkit::SessionTest;

class LineValueTest : public SessionTest {
protected:
    std::string line;  // the line being edited, as edit mode holds it

    // Runs lineValue on a fresh copy of the text and returns what it stored; the session keeps
    // that result, and the accumulate tests rely on it between calls.
    std::string valueOf(const std::string& text) {
        line = text;
        lineValue(s, s, line);
        return s.lineValueText;
    }
};

struct Case {
    std::string line;
    std::string shown;
};

TEST_F(LineValueTest, LinesAndWhatRow23Shows) {
    // A result shows as "=" then a sign slot, a space when positive, then the number. 2+3*4 is
    // (2+3)*4 = 20 because each operator applies as it is reached; "=5" gives 0 because text from
    // "=" on is dropped as an old result.
    const Case cases[] = {
        // Left to right, brackets first.
        {"2+3*4", "= 20"},
        {"2+(3*4)", "= 14"},
        {"2*(3+(4*5))", "= 46"},
        {"(1-5)/8", "=-.5"},
        {"5-(0-3)", "= 8"},
        {"(1/3)*3", "= .9999"},
        {"()", "= 0"},
        // Normalising, comments and old results.
        {"12 x 3", "= 36"},
        {"12X3", "= 36"},
        {"12*3=40", "= 36"},
        {"5'pens", "= 5"},
        {"5'(", "= 5"},
        {"=5", "= 0"},
        {std::string(35, ' '), "= 0"},
        {"", "= 0"},
        // Signs.
        {"-5+3", "=-2"},
        {"5*-3", "=-15"},
        {"5--3", "= 8"},
        {"5-", "= 5"},
        {"+7", "= 7"},
        {"1.2.3", "= 1.2"},
        {"5./2", "= 2.5"},
        // Integer quotient: operands rounded halves to even, quotient truncated.
        {"7\\2", "= 3"},
        {"-7\\2", "=-3"},
        {"2.5\\1", "= 2"},
        {"3.5\\1", "= 4"},
        {"-2147483648\\-1", "= 2147483648"},
        // Power and quotients.
        {"2^10", "= 1024"},
        {"10/4", "= 2.5"},
        {"1/4", "= .25"},
        {"0-1/4", "=-.25"},
        {"2/3", "= .6667"},
        {".0001", "= .0001"},
        // Rounding to four decimals, halves to even (exact binary halves).
        {"1/32", "= .0312"},
        {"3/32", "= .0938"},
        // Range.
        {"922337203685477", "= 922337203685477"},
        {"-922337203685477", "=-922337203685477"},
        {"123456789012.3456", "= 123456789012.346"},
        {"899999999999.9999", "= 900000000000"},
        {"999999999999999", "# Out of Range"},
        {"922337203685478", "# Out of Range"},
        // Errors, first fault found wins.
        {"(2+3", "Brackets unbalanced"},
        {")2(", "Brackets unbalanced"},
        {"2)+(3", "Brackets unbalanced"},
        {"2+a", "Invalid characters"},
        {"(2+a", "Invalid characters"},
        {"1e5", "Invalid characters"},
        {"5/0", "Division by zero"},
        {"5/(2-2)", "Division by zero"},
        {"2*(1/0)+(3)", "Division by zero"},
        {"7\\.4", "Division by zero"},
        {"0^-1", "Division by zero"},
        // Results without a sound double or 32-bit operand.
        {"3000000000\\2", "# Out of Range"},
        {"2147483647.5\\1", "# Out of Range"},
        {"-8^.5", "# Out of Range"},
        {"10^400", "# Out of Range"},
        {"10^400*0", "# Out of Range"},
        {std::string(400, '9'), "# Out of Range"},
        {"0*" + std::string(400, '9'), "# Out of Range"},
        {"1/" + std::string(400, '9'), "# Out of Range"},
        {"." + std::string(400, '0') + "1", "= 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(valueOf(c.line), c.shown) << "line: " << c.line;
}

// Counts are ten-thousandths: 12345 shows as 1.2345 and 1 as .0001. At most 15 significant digits
// are shown. So 123456789012.3456 becomes .346, .3446 becomes .345, and 899999999999.9999 rounds
// up to 900000000000 with its trailing zeros dropped.
TEST(ValueText, NumberTexts) {
    const std::pair<std::int64_t, std::string> cases[] = {
        {0, " 0"},
        {10000, " 1"},
        {-10000, "-1"},
        {5000, " .5"},
        {-2500, "-.25"},
        {1, " .0001"},
        {-1, "-.0001"},
        {1000000, " 100"},
        {12345, " 1.2345"},
        {1234567890123456, " 123456789012.346"},
        {1234567890123446, " 123456789012.345"},
        {8999999999999999, " 900000000000"},
        {9223372036854770000, " 922337203685477"},
    };
    for (const auto& [count, text] : cases) EXPECT_EQ(valueText(count), text) << count;
}

// evaluateExpression returns at once while errorCode is non-zero, and an error never writes
// result. Here 2+a sets code 2 and result stays 77.
TEST(EvaluateExpression, AnEarlierErrorStopsAtOnceAndKeepsTheResult) {
    std::string expression = "2+2";
    int errorCode = 3;
    std::int64_t result = 77;
    evaluateExpression(expression, errorCode, result);
    EXPECT_EQ(errorCode, 3);
    EXPECT_EQ(result, 77);

    errorCode = 0;
    expression = "2+a";
    evaluateExpression(expression, errorCode, result);
    EXPECT_EQ(errorCode, 2);
    EXPECT_EQ(result, 77);
}

TEST_F(LineValueTest, ShowsTheResultOnRow23AndLeavesTheLine) {
    printAt(s, 23, 3, "Max Records Reached....");
    line = "12 x 3 'boxes";
    s.editColumn = 9;
    lineValue(s, s, line);

    // Columns 3 to 21 of row 23 are rewritten in 0x0F. Columns 22 onward still hold the tail of
    // the old message in its old attribute.
    EXPECT_EQ(text(23, 1, 24), "  = 36               ...");
    EXPECT_EQ(attr(23, 3), 0x0F);
    EXPECT_EQ(attr(23, 21), 0x0F);
    EXPECT_EQ(attr(23, 22), 0x70);
    EXPECT_EQ(s.textColour, 0x70);
    EXPECT_EQ(line, "12 x 3 'boxes");
    // The line's text is left as it was, but the edit column goes back to 1.
    EXPECT_EQ(s.editColumn, 1);

    line = "(2+3";
    lineValue(s, s, line);
    EXPECT_EQ(text(23, 3, 19), "Brackets unbalanced");
}

TEST_F(LineValueTest, AccumulatePutsTheResultBeforeTheLine) {
    const std::string blank(35, ' ');
    line = blank;
    s.editColumn = 7;
    // With nothing worked out yet, accumulate changes neither the line nor the column.
    accumulate(s, line, 35);  // nothing worked out yet
    EXPECT_EQ(line, blank);
    EXPECT_EQ(s.editColumn, 7);

    valueOf("12x3");
    line = blank;
    accumulate(s, line, 35);
    // The number goes in at column 1 and the column ends two past its length: 36 gives 4, and 1024
    // or -2.5 give 6.
    EXPECT_EQ(line.substr(0, 35), "36" + std::string(33, ' '));
    EXPECT_EQ(s.editColumn, 4);

    // A memo line keeps the start of its text after the number.
    valueOf("2^10");
    line = "abcdefghij" + std::string(10, ' ');
    // With width 20 the number and the old text share those 20 columns, so abcdefghij moves right
    // by the number's four characters.
    accumulate(s, line, 20);
    EXPECT_EQ(line.substr(0, 20), "1024abcdefghij      ");
    EXPECT_EQ(s.editColumn, 6);
}

TEST_F(LineValueTest, AccumulateKeepsTheMinusAndIgnoresMessages) {
    valueOf("0-2.5");
    line = "x" + std::string(34, ' ');
    // A negative result keeps its minus sign in the inserted text.
    accumulate(s, line, 35);
    EXPECT_EQ(line.substr(0, 35), "-2.5x" + std::string(30, ' '));
    EXPECT_EQ(s.editColumn, 6);

    valueOf("5/0");
    line = "5/0";
    s.editColumn = 3;
    // After an error, row 23 holds a message rather than a number, so accumulate inserts nothing
    // and leaves the column at 3.
    accumulate(s, line, 35);
    EXPECT_EQ(line, "5/0");
    EXPECT_EQ(s.editColumn, 3);
}

TEST_F(LineValueTest, WorkedOutInEditModeAndAccumulatedIntoTheNextLine) {
    testkit::writeDataFile("ADDRESS.QVR", {testkit::card({"", "Total:"})});
    // The typed line lands in row 8, the first card line. Alt+= works it out, and Alt+A writes 36
    // in front of row 9's text, which held Total:.
    keys({keys::Esc});
    type("12x3 'boxes");
    keys({keys::AltEquals, keys::AltA});
    runProgram();

    EXPECT_EQ(text(23, 3, 19), "= 36               ");
    EXPECT_EQ(text(8, 28, 35), fitWidth("12x3 'boxes", 35));
    EXPECT_EQ(text(9, 28, 35), fitWidth("36Total:", 35));
    EXPECT_EQ(s.editColumn, 4);
}

}  // namespace
}  // namespace quorva
