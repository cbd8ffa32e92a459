#include "render/page_format.h"

#include <utility>

namespace quorva::render {

namespace {

struct Paper {
    int code;
    double width;  // decipoints, portrait
    double height;
};

constexpr double kMillimetre = 720.0 / 25.4;

constexpr Paper kPapers[] = {
    {1, 5220, 7560},                                  // executive, 7.25 x 10.5 in
    {2, 6120, 7920},                                  // letter
    {3, 6120, 10080},                                 // legal
    {26, 210 * kMillimetre, 297 * kMillimetre},       // A4
    {80, 2790, 5400},                                 // Monarch envelope
    {81, 2970, 6840},                                 // Commercial 10 envelope
    {90, 110 * kMillimetre, 220 * kMillimetre},       // DL envelope
    {91, 162 * kMillimetre, 229 * kMillimetre},       // C5 envelope
    {100, 176 * kMillimetre, 250 * kMillimetre},      // B5 envelope
};

}  // namespace

bool pageFormatFor(int sizeCode, bool landscape, PageFormat& format) {
    for (const Paper& paper : kPapers) {
        if (paper.code != sizeCode) continue;
        format.width = paper.width;
        format.height = paper.height;
        if (landscape) std::swap(format.width, format.height);
        // The printer keeps a strip along each side it cannot print on: a
        // quarter inch beside a portrait page, a fifth beside a landscape one.
        format.leftOffset = landscape ? 144 : 180;
        format.logicalWidth = format.width - 2 * format.leftOffset;
        return true;
    }
    return false;
}

}  // namespace quorva::render
