// Long random key sessions through the real main loop: whatever the user
// presses, the program must neither crash nor read outside its tables, and the
// invariants of the record table must hold after every run.
#include <random>
#include <vector>

#include "testkit.h"

namespace quorva {
namespace {

using testkit::card;
using testkit::SessionTest;

const std::vector<int> kKeyAlphabet = {
    keys::Esc,   keys::Enter,  keys::Up,      keys::Down,     keys::Left,    keys::Right,   keys::PgUp,
    keys::PgDn,  keys::Home,   keys::End,     keys::Ins,      keys::Del,     keys::Backspace, keys::Tab,
    keys::ShiftTab, keys::CtrlHome, keys::CtrlEnd, keys::CtrlY, keys::AltIns, keys::AltDel, keys::AltEquals,
    keys::AltA,  keys::AltB,   keys::AltC,    keys::AltD,     keys::AltL,    keys::AltM,    keys::AltN,
    keys::AltO,  keys::AltV,   keys::F1,      keys::F2,       keys::F3,      keys::F4,      keys::F5,
    keys::F7,    keys::F9,     keys::F11,     keys::F12,      keys::AltF2,   keys::AltF10,  keys::F10,
    '1',         '2',          'a',           'n',
    'y',         'Y',          's',           'q',            '(',           '*',           '/',
    '\\',        '^',          '.',           ' ',            '=',           '-',           '\'',
};

class RandomSessionTest : public SessionTest {
protected:
    void runRandomSession(unsigned seed, int keyCount) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<std::size_t> pick(0, kKeyAlphabet.size() - 1);
        for (int i = 0; i < keyCount; ++i) console.pushKey(kKeyAlphabet[pick(random)]);
        s.printerTarget = "/dev/null";
        // When a key ends the program, start it again on the keys that are left.
        while (!console.script.empty()) runProgram();
        SCOPED_TRACE("seed " + std::to_string(seed));
        EXPECT_GE(s.recordCount, 0);
        EXPECT_LE(s.recordCount, s.recordLimit + 1);
        EXPECT_GE(s.currentRecord, 1);
        EXPECT_LE(s.currentRecord, s.recordLimit + 1);
        EXPECT_EQ(s.console.screen.cells.size(), static_cast<std::size_t>(kScreenRows));
    }
};

TEST_F(RandomSessionTest, RandomKeysOnASmallFileNeverBreakTheProgram) {
    std::vector<Record> records;
    for (int i = 0; i < 5; ++i) records.push_back(card({"Name " + std::to_string(i), "Street", "Town", "", "555"}));
    records[1].setNoteLink(10);
    testkit::writeDataFile("ADDRESS.QVR", records);
    testkit::writeFile("ADDRESS.qvn", std::string(1617, ' '));
    for (unsigned seed = 1; seed <= 6; ++seed) runRandomSession(seed, 1500);
}

TEST_F(RandomSessionTest, RandomKeysOnAFullFileNeverBreakTheProgram) {
    std::vector<Record> records(1001, card({"Full", "", "", "", ""}));
    testkit::writeDataFile("ADDRESS.QVR", records);
    for (unsigned seed = 100; seed <= 102; ++seed) runRandomSession(seed, 1500);
}

}  // namespace
}  // namespace quorva
