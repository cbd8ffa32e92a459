#pragma once
// The laser printer set-up and the paper prompt shared by the print jobs.

namespace quorva {

struct Ui;
struct PrintJob;

// The page a laser job sets up: PCL page size, orientation and pitch.
struct LaserPage {
    int pageSize;
    int orientation;
    int pitch;
};
// Letter, landscape, 10 characters per inch: the laser envelope.
inline constexpr LaserPage kEnvelopePage{2, 1, 0};
// Letter, portrait, 12 characters per inch: listings, labels, the deposit form, notes.
inline constexpr LaserPage kPortraitPage{2, 0, 4};

void laserSetUp(Ui& ui, PrintJob& job, LaserPage page);

// What the paper prompt asks the user to load.
enum class Paper { Forms, Envelope };
void readyPrinter(Ui& ui, Paper paper);

}  // namespace quorva
