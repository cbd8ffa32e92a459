#include <gtest/gtest.h>

#include <cstdlib>

#include "print_support.h"

namespace quorva {
namespace {

using namespace testkit;

class PrintScenarioTest : public SessionTest {};

TEST_F(PrintScenarioTest, DotMatrixEnvelopeFromTheMainMenu) {
    writeDataFile("ADDRESS.QVR", {card({"Ada Lovelace", "12 Analytical Way", "London", "", "555-0101"}),
                                  card({"Second Card"})});
    keys({keys::Down, keys::Enter});  // main menu: Print Menu
    for (int i = 1; i < 12; ++i) keys({keys::Down});
    keys({keys::Enter});             // dot-matrix Envelope
    keys({keys::Down, keys::Enter});  // Limit Print: only the first three lines
    keys({keys::Enter});             // the paper prompt
    EXPECT_FALSE(runProgram());
    const std::string indent(39, ' ');
    EXPECT_EQ(printerBytes(), indent + field("Ada Lovelace") + CRLF + indent + field("12 Analytical Way") + CRLF +
                                  indent + field("London") + CRLF + CRLF + CRLF + FF);
    EXPECT_FALSE(windowOpen(s, 3));
    EXPECT_EQ(row(22).find("Printing in Progress"), std::string::npos);
}

TEST_F(PrintScenarioTest, FailedJobReturnsToTheMainMenu) {
    writeDataFile("ADDRESS.QVR", {card({"Ada Lovelace"})});
    s.printerTarget = "/dev/full";
    keys({keys::Down, keys::Enter});  // Print Menu
    for (int i = 1; i < 15; ++i) keys({keys::Down});
    keys({keys::Enter});  // dot-matrix Listing
    keys({keys::Enter, keys::Enter});  // the paper prompt, then the problem message
    EXPECT_FALSE(runProgram());
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_FALSE(windowOpen(s, 3));
    EXPECT_EQ(row(22).find("PRINTER PROBLEM"), std::string::npos);
}

// After a PDF job the message line names the file for a moment; then the
// screen is as before, the cards' frame the long name ran over included.
TEST_F(PrintScenarioTest, PdfJobNamesItsFileForAMoment) {
    writeDataFile("ADDRESS.QVR", {card({"Ada Lovelace"})});
    const char* home = std::getenv("HOME");
    const std::string savedHome = home != nullptr ? home : "";
    setenv("HOME", dir.path().c_str(), 1);
    s.printerTarget = "pdf:~/quorva-%n.pdf";
    EXPECT_FALSE(runProgram());
    const std::string messageRow = row(23);
    const std::vector<std::uint8_t> messageColours = [&] {
        std::vector<std::uint8_t> colours;
        for (int column = 1; column <= kScreenColumns; ++column) colours.push_back(attr(23, column));
        return colours;
    }();
    keys({keys::Down, keys::Enter});  // Print Menu
    for (int i = 1; i < 12; ++i) keys({keys::Down});
    keys({keys::Enter, keys::Enter, keys::Enter});  // dot-matrix Envelope, Limit Print, the paper prompt
    EXPECT_FALSE(resume());
    if (home != nullptr) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");

    EXPECT_EQ(readFile("quorva-1.pdf").substr(0, 5), "%PDF-");
    ASSERT_EQ(console.pausedScreens.size(), 1u);
    const Screen& moment = console.pausedScreens[0];
    const std::string shown = " Printed to ~/quorva-1.pdf ";
    std::string text;
    for (int column = 3; column < 3 + static_cast<int>(shown.size()); ++column) {
        text += static_cast<char>(moment.at(22, column - 1).ch);
        EXPECT_EQ(moment.at(22, column - 1).attr, 0x70) << column;  // black on light grey, as confirmations
    }
    EXPECT_EQ(text, shown);
    EXPECT_FALSE(windowOpen(s, 3));
    EXPECT_EQ(row(23), messageRow);
    for (int column = 1; column <= kScreenColumns; ++column)
        EXPECT_EQ(attr(23, column), messageColours[static_cast<std::size_t>(column - 1)]) << column;

    // A job that writes no file (a failed one) tells nothing.
    s.printerTarget = "/dev/full";
    keys({keys::Down, keys::Enter});
    for (int i = 1; i < 12; ++i) keys({keys::Down});
    keys({keys::Enter, keys::Enter, keys::Enter, keys::Enter});  // ..., the problem message
    EXPECT_FALSE(resume());
    EXPECT_EQ(console.pausedScreens.size(), 1u);
}

}  // namespace
}  // namespace quorva
