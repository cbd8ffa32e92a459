#pragma once
// The printer and the state of the job being printed.

#include <string>

#include "print/printer_connection.h"

namespace quorva {

struct PrintJob {
    // QUORVA_PRINTER: "|command", "pdf:PATH", or a device or file path. Empty
    // when it is unset, until the first job looks up the default printer
    // (default_printer.h): a search of PATH that a start need not wait for.
    std::string printerTarget;
    std::string fontFileName;
    bool printAllLines = true;  // the "Limit Print?" answer: all five record lines, or the first three
    bool printAbandoned = false;
    bool fontDownloaded = false;
    int labelWidth = 29;
    int listingPage = 0;
    int itemsOnPage = 0;
    int labelTop = 125;
    int labelRows = 10;
    int labelColumn = 2;
    int labelCopies = 0;
    PrinterConnection printer;  // open from a job's first byte to its end
};

// The printer a listing, a note or the phone list is laid out for (the
// laserJob and phoneListLaser choice, given to the job as an argument).
enum class PrinterKind { Laser, DotMatrix };

// The lines of an address block a job prints.
enum class AddressLines { AllFive, FirstThree };

// What printAllLines asks for.
inline AddressLines addressLines(const PrintJob& job) {
    return job.printAllLines ? AddressLines::AllFive : AddressLines::FirstThree;
}

}  // namespace quorva
