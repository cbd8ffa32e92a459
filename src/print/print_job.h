#pragma once
// The printer and the state of the job being printed.

#include <string>

#include "print/printer_connection.h"

namespace quorva {

struct PrintJob {
    std::string printerTarget = "|lpr -l";  // QUORVA_PRINTER: "|command", "pdf:PATH", or a device or file path
    std::string fontFileName;
    bool printAllLines = true;
    bool printAbandoned = false;
    bool fontDownloaded = false;
    int labelWidth = 29;
    int listingPage = 0;
    bool laserJob = false;
    int itemsOnPage = 0;
    int labelTop = 125;
    int labelRows = 10;
    int labelColumn = 2;
    int labelCopies = 0;
    bool phoneListLaser = false;
    PrinterConnection printer;  // open from a job's first byte to its end
};

}  // namespace quorva
