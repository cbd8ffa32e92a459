// Changes one card of ADDRESS.QVR in the current directory and saves it as
// the full-screen program does (sidecar included): card N's line 2 turns
// between two texts, so that every run leaves exactly one card changed.
//   bench_edit_card N
#include <cstdio>
#include <cstdlib>
#include <string>

#include "store/card_file.h"
#include "store/data_file.h"

int main(int argc, char** argv) {
    using namespace quorva;
    const int slot = argc > 1 ? std::atoi(argv[1]) : 1;
    CardFile file;
    file.records.reset(file.recordLimit);
    openDataFile(file);
    if (slot < 1 || slot > file.recordCount) {
        std::fprintf(stderr, "bench_edit_card: no card %d\n", slot);
        return 2;
    }
    Record& card = file.records[slot];
    const std::string street = std::to_string(slot) + " Bench Street";
    card.setLine(2, std::string(card.line(2)).starts_with(street) ? std::to_string(slot) + " Bench Road" : street);
    file.modified = true;
    if (writeCardFiles(file) != SaveOutcome::Saved) {
        std::fprintf(stderr, "bench_edit_card: not saved\n");
        return 1;
    }
    return 0;
}
