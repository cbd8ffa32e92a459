#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quorva
