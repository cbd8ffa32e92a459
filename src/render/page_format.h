#pragma once
// Paper sizes a laser job can select, and the logical page a PCL printer lays
// on them: the area its cursor positions are measured from.

namespace quorva::render {

struct PageFormat {
    double width = 6120;   // physical page, decipoints
    double height = 7920;
    double leftOffset = 180;  // from the paper's left edge to the logical page's
    double logicalWidth = 5760;
};

// The format for a PCL page size code (2 letter, 3 legal, 1 executive, 26 A4,
// 80 Monarch, 81 Commercial 10, 90 DL, 91 C5, 100 B5) and orientation (1 and
// 3 landscape); false for a code this renderer does not know.
bool pageFormatFor(int sizeCode, bool landscape, PageFormat& format);

}  // namespace quorva::render
