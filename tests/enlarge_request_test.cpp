/*
 * Checks enlargeRequest, which turns a terminal's width and height into the lines asking for a
 * larger terminal, and quitsEnlargeRequest, which decides which keys leave that request.
 */
#include "platform/enlarge_request.h"

#include <gtest/gtest.h>

#include "platform/key_codes.h"

namespace quorva {
namespace {

TEST(EnlargeRequest, SaysTheSizeNeededAndFitsEveryTerminal) {
    struct Case {
        int width, height;
        std::vector<std::string> lines;
    };
    // As the terminal shrinks, the wording steps down. It goes from full sentences wrapped to the
    // width, to a short form, to "80x25" alone, and at width 3 to the cut "80x". A 0 x 0 terminal
    // gets no lines.
    for (const Case& c : std::vector<Case>{
             {80, 24,
              {"Quorva needs a terminal of at least 80 x 25.", "This one is 80 x 24.", "Please enlarge it.",
               "Or press q to quit (unsaved cards are kept in a recovery file)."}},
             {30, 10,
              {"Quorva needs a terminal of at", "least 80 x 25.", "This one is 30 x 10.", "Please enlarge it.",
               "Or press q to quit (unsaved", "cards are kept in a recovery", "file)."}},
             {40, 2, {"Needs 80 x 25, this is 40 x 2.", "Please enlarge, or press q to quit."}},
             {12, 2, {"Needs 80x25", "q quits"}},
             {12, 1, {"Needs 80x25"}},
             {9, 2, {"80x25", "q quits"}},
             {5, 1, {"80x25"}},
             {3, 1, {"80x"}},
             {0, 0, {}},
         }) {
        EXPECT_EQ(enlargeRequest(c.width, c.height), c.lines) << c.width << " x " << c.height;
    }
    // Every size from 1 x 1 up: no line wider than the terminal, no more lines than it has.
    for (int width = 1; width < 80; ++width)
        for (int height = 1; height < 26; ++height) {
            // Covers every width from 1 to 79 and every height from 1 to 25. Each answer must have
            // at least one line, no more lines than the height and no line wider than the width.
            const std::vector<std::string> lines = enlargeRequest(width, height);
            ASSERT_LE(lines.size(), static_cast<std::size_t>(height));
            ASSERT_FALSE(lines.empty());
            for (const std::string& line : lines) ASSERT_LE(line.size(), static_cast<std::size_t>(width)) << line;
            // The way out is told wherever "q quits" fits below the size.
            std::string text;
            for (const std::string& line : lines) text += line + " ";
            // "q quits" takes 7 columns and a second line below the size. Each line gets a
            // trailing space when joined, so a last line of exactly "q quits" matches "q quits ".
            if (height >= 2 && width >= 7) {
                ASSERT_TRUE(text.find("q to quit") != std::string::npos || text.ends_with("q quits "))
                    << width << "x" << height << ": " << text;
            }
        }
}

TEST(EnlargeRequest, QuitsOnTheKeysItNames) {
    // The codes 3, 4 and 28 are raw key values, checked as the function receives them.
    for (int key : {int{'q'}, int{'Q'}, keys::Esc, keys::F10, 3}) EXPECT_TRUE(quitsEnlargeRequest(key)) << key;
    for (int key : {int{'x'}, keys::Enter, keys::F1, keys::AltF10, 4, 28}) EXPECT_FALSE(quitsEnlargeRequest(key)) << key;
}

}  // namespace
}  // namespace quorva
