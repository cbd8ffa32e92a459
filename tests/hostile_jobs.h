#pragma once
// Printer data an attacker hands the renderer: a soft font whose characters
// claim the largest bitmaps and send no dots, endless pages, and fonts made
// to make every reset slow. Small on disk, each asked for gigabytes or minutes
// of a renderer without bounds.

#include <cstddef>
#include <string>

namespace quorva::testkit {

inline std::string big16(int value) {
    return {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

// A fixed-pitch bitmap font descriptor (the data of ESC ")s64W").
inline std::string softFontDescriptor() {
    std::string descriptor(64, '\0');
    descriptor[1] = 64;
    descriptor[17] = 100;  // pitch in quarter dots
    return "\x1B)s64W" + descriptor;
}

// The data of a bitmap character download: its header, claiming `width` x
// `height` dots placed `left` and `top` from the reference point, then `dots`.
inline std::string characterData(int width, int height, const std::string& dots = {}, int left = 0, int top = 0) {
    return std::string{4, 0, 14, 1, 0, 0} + big16(left) + big16(top) + big16(width) + big16(height) + big16(100) +
           dots;
}

// Character `code` of the font being downloaded.
inline std::string characterDownload(int code, int width, int height, const std::string& dots = {}) {
    const std::string data = characterData(width, height, dots);
    return "\x1B*c" + std::to_string(code) + "E\x1B(s" + std::to_string(data.size()) + "W" + data;
}

// A font file as a user could pick it for "Download Font To LaserJet": 256
// characters of 4096 x 4096 dots each, without a single dot sent (7.5 KB).
inline std::string emptyGiantGlyphsFont() {
    std::string font = softFontDescriptor();
    for (int code = 0; code < 256; ++code) font += characterDownload(code, 4096, 4096);
    return font;
}

// That font downloaded as font 1 and every one of its characters printed.
inline std::string emptyGiantGlyphsJob() {
    std::string job = "\x1B" "E\x1B*c1D" + emptyGiantGlyphsFont() + "\x1B(1X";
    for (int code = 32; code < 256; ++code) job += static_cast<char>(code);
    return job + "\x1B" "E";
}

// `count` form feeds after a reset: a blank page each.
inline std::string formFeeds(std::size_t count) { return "\x1B" "E" + std::string(count, '\x0C'); }

// Half the job permanent fonts, half resets: a reset that walks all fonts to
// find the temporary ones makes the job's time grow with its square.
inline std::string permanentFontsThenResets(std::size_t size) {
    std::string job = "\x1B" "E";
    for (int id = 0; job.size() < size / 2; ++id)
        job += "\x1B*c" + std::to_string(id) + "D" + softFontDescriptor() + "\x1B*c5F";
    while (job.size() < size) job += "\x1B" "E";
    return job + "x";
}

}  // namespace quorva::testkit
