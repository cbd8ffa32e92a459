/*
 * Reads one value field for scanPcl and leaves `at` on the byte after the trailing blanks, which
 * scanPcl then takes as the parameter character.
 */
#include "render/pcl_scanner.h"

namespace quorva::render::scanner_detail {

double readValue(std::string_view bytes, std::size_t& at, bool& relative) {
    auto skipBlanks = [&] {
        while (at < bytes.size() && bytes[at] == ' ') ++at;
    };
    skipBlanks();
    relative = false;
    double sign = 1;
    // Either sign marks the value relative, so "+5" and "5" give the same number but differ in
    // `relative`.
    if (at < bytes.size() && (bytes[at] == '+' || bytes[at] == '-')) {
        relative = true;
        sign = bytes[at] == '-' ? -1 : 1;
        ++at;
    }
    // Values beyond the printer's range are held at its bound; digits past it are read and dropped.
    constexpr double kLargest = 1e9;
    double value = 0;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
        // Once the value reaches 1e9, further digits add nothing; 999999999 followed by a 9 gives
        // 9999999999, which is cut back to 1e9 below.
        if (value < kLargest) value = value * 10 + (bytes[at] - '0');
        ++at;
    }
    if (value > kLargest) value = kLargest;
    if (at < bytes.size() && bytes[at] == '.') {
        ++at;
        double scale = 0.1;
        while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
            value += (bytes[at] - '0') * scale;
            scale /= 10;
            ++at;
        }
    }
    skipBlanks();
    return sign * value;
}

}  // namespace quorva::render::scanner_detail
