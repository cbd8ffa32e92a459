#pragma once
// Reading back a PDF the renderer wrote, with the poppler tools: the words of
// each page with their boxes (pdftotext -bbox), and the page as grey pixels
// (pdftoppm) for what is drawn as bitmaps.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quorva::testkit {

struct PdfWord {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // points from the page's top-left
    // Liberation Mono's box reaches 0.3 em below the base line and is 1.132 em high.
    double baseline() const { return yMax - (yMax - yMin) * 0.3 / 1.132; }
};

struct PdfPage {
    double width = 0, height = 0;
    std::vector<PdfWord> words;
    // The words in reading order that start at `x` (within a tenth of a point).
    std::vector<PdfWord> wordsAt(double x) const {
        std::vector<PdfWord> found;
        for (const PdfWord& word : words)
            if (word.xMin > x - 0.1 && word.xMin < x + 0.1) found.push_back(word);
        return found;
    }
    const PdfWord* find(const std::string& text) const {
        for (const PdfWord& word : words)
            if (word.text == text) return &word;
        return nullptr;
    }
};

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline double attribute(const std::string& tag, const std::string& name) {
    const std::size_t at = tag.find(" " + name + "=\"");
    return at == std::string::npos ? -1 : std::atof(tag.c_str() + at + name.size() + 3);
}

inline std::vector<PdfPage> pdfPages(const std::string& pdf) {
    const std::string html = pdf + ".html";
    std::vector<PdfPage> pages;
    if (std::system(("pdftotext -bbox '" + pdf + "' '" + html + "' 2>/dev/null").c_str()) != 0) {
        ADD_FAILURE() << "pdftotext cannot read " << pdf;
        return pages;
    }
    const std::string text = slurp(html);
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        const std::size_t end = text.find('>', at);
        if (end == std::string::npos) break;
        const std::string tag = text.substr(at, end - at + 1);
        if (tag.rfind("<page ", 0) == 0) {
            pages.push_back({attribute(tag, "width"), attribute(tag, "height"), {}});
        } else if (tag.rfind("<word ", 0) == 0 && !pages.empty()) {
            const std::size_t close = text.find("</word>", end);
            pages.back().words.push_back({text.substr(end + 1, close - end - 1), attribute(tag, "xMin"),
                                          attribute(tag, "yMin"), attribute(tag, "xMax"), attribute(tag, "yMax")});
        }
    }
    return pages;
}

// A page drawn in grey at `dpi` dots per inch: 0 is black, 255 white.
struct GreyImage {
    int width = 0, height = 0;
    std::string pixels;
    int at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 255;
        return static_cast<unsigned char>(pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                                 static_cast<std::size_t>(x)]);
    }
};

inline GreyImage pageImage(const std::string& pdf, int page, int dpi) {
    const std::string base = pdf + ".page";
    const std::string command = "pdftoppm -gray -singlefile -r " + std::to_string(dpi) + " -f " +
                                std::to_string(page) + " '" + pdf + "' '" + base + "'";
    GreyImage image;
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "pdftoppm cannot draw " << pdf;
        return image;
    }
    const std::string pgm = slurp(base + ".pgm");
    int maxValue = 0, consumed = 0;
    if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &image.width, &image.height, &maxValue, &consumed) != 3) {
        ADD_FAILURE() << "not a PGM image";
        return image;
    }
    image.pixels = pgm.substr(static_cast<std::size_t>(consumed) + 1);
    return image;
}

}  // namespace quorva::testkit
