#include "render/pcl_printer.h"

// Laser jobs: the PCL commands the program's jobs and a downloaded bitmap soft
// font use, carried out on a page model. Positions follow the printer: x from
// the logical page's left edge, y the base line, from the top of the page;
// rows and the top margin in lines of the vertical motion index (VMI),
// columns in the horizontal motion index (HMI).
#include <algorithm>
#include <cmath>
#include <optional>

#include "render/character_map.h"
#include "render/page_format.h"
#include "render/pcl_scanner.h"
#include "render/render_job.h"
#include "render/text_runs.h"

namespace quorva::render {

namespace {

constexpr double kHalfInch = 360;
constexpr double kSixLinesPerInch = 120;
constexpr double kTenPerInch = 72;

// The fixed pitch a pitch mode (ESC "&k#S") selects.
std::optional<double> pitchForMode(int mode) {
    switch (mode) {
        case 0: return 72;    // 10 characters per inch
        case 2: return 43.2;  // 16.67, compressed
        case 4: return 60;    // 12, elite
        default: return std::nullopt;
    }
}

// PC-8 prints the control codes that carry no function as their glyphs.
bool printsAsGlyph(unsigned char code) {
    return (code >= 1 && code <= 6) || (code >= 16 && code <= 26) || (code >= 28 && code <= 31) || code == 127;
}

class PclPrinter {
public:
    PclPrinter(SoftFontStore& fonts, RenderResult& out, const JobLimits& limits)
        : fonts_(fonts), out_(out), budget_(limits) {
        resetPrinter();
    }

    void data(unsigned char byte);
    void escape(char character);
    void command(const PclCommand& c);
    void malformed() { ++out_.skippedCommands; }
    void finish() {
        if (marked_) emitPage();
        budget_.takeGlyphMasks(out_.pages);
    }

private:
    void resetPrinter();
    void applyFormat(int sizeCode, bool landscape);
    void emitPage();
    void ejectPage(bool evenIfBlank);
    void lineFeed();
    void printCharacter(unsigned char code);
    void pageControl(const PclCommand& c);
    void cursorCommand(const PclCommand& c);
    void fontCommand(const PclCommand& c);
    void fontManagement(const PclCommand& c);
    void skip() { ++out_.skippedCommands; }

    double firstLine() const { return topMargin_ + 0.75 * vmi_; }
    void setX(double x) { x_ = std::clamp(x, 0.0, format_.logicalWidth); }
    void setY(double y) { y_ = std::clamp(y, 0.0, format_.height); }
    SoftFont* primarySoftFont() { return softFontId_ ? fonts_.find(*softFontId_) : nullptr; }
    // A fixed-pitch font sets the spacing of the text that follows.
    void takePitchOf(const SoftFont& font) {
        if (!font.proportional && font.pitchQuarterDots > 0) hmi_ = font.pitchQuarterDots / 4.0 * kDecipointsPerDot;
    }

    SoftFontStore& fonts_;
    RenderResult& out_;
    JobBudget budget_;
    Page page_;
    bool marked_ = false;

    int sizeCode_ = 2;
    bool landscape_ = false;
    PageFormat format_;
    double topMargin_ = kHalfInch;
    double textBottom_ = 0;  // perforation skip ejects the page below this line
    double leftMargin_ = 0;
    double rightMargin_ = 0;
    bool perforationSkip_ = true;
    double vmi_ = kSixLinesPerInch;
    double hmi_ = kTenPerInch;
    double fontPitch_ = kTenPerInch;  // the internal font's size, as a pitch
    double x_ = 0;
    double y_ = 0;

    SymbolSet symbolSet_ = SymbolSet::Other;
    std::optional<int> softFontId_;  // the primary font when it is a soft font
    int downloadFontId_ = 0;
    int characterCode_ = 0;
};

void PclPrinter::resetPrinter() {
    ejectPage(false);
    fonts_.eraseTemporary();
    symbolSet_ = SymbolSet::Other;
    softFontId_.reset();
    fontPitch_ = kTenPerInch;
    perforationSkip_ = true;
    downloadFontId_ = 0;
    characterCode_ = 0;
    applyFormat(2, false);
}

// Orientation and page size bring the margins, the text length and the motion
// indexes back to their defaults and start at the top of a new page.
void PclPrinter::applyFormat(int sizeCode, bool landscape) {
    PageFormat format;
    if (!pageFormatFor(sizeCode, landscape, format)) return;
    ejectPage(false);
    sizeCode_ = sizeCode;
    landscape_ = landscape;
    format_ = format;
    vmi_ = kSixLinesPerInch;
    hmi_ = fontPitch_;
    if (const SoftFont* font = primarySoftFont()) takePitchOf(*font);
    topMargin_ = format_.height > kHalfInch ? kHalfInch : 0;
    textBottom_ = format_.height - kHalfInch;
    leftMargin_ = 0;
    rightMargin_ = format_.logicalWidth;
    page_ = Page{format_.width, format_.height, {}, {}};
    x_ = 0;
    y_ = firstLine();
}

void PclPrinter::emitPage() {
    budget_.takePage();
    out_.pages.push_back(std::move(page_));
}

void PclPrinter::ejectPage(bool evenIfBlank) {
    if (marked_ || evenIfBlank) emitPage();
    page_ = Page{format_.width, format_.height, {}, {}};
    marked_ = false;
    y_ = firstLine();
}

void PclPrinter::lineFeed() {
    y_ += vmi_;
    if (y_ > (perforationSkip_ ? textBottom_ : format_.height)) ejectPage(false);
}

void PclPrinter::data(unsigned char byte) {
    switch (byte) {
        case '\r': x_ = leftMargin_; return;
        case '\n': lineFeed(); return;
        case '\f': ejectPage(true); return;
        case '\b': setX(x_ - hmi_); return;
        case '\t': {
            const double stop = 8 * hmi_;
            if (stop > 0) setX(leftMargin_ + (std::floor((x_ - leftMargin_) / stop) + 1) * stop);
            return;
        }
        case ' ': x_ += hmi_; return;
        default: break;
    }
    if (byte < 32 || byte == 127) {
        if (symbolSet_ != SymbolSet::Pc8 || !printsAsGlyph(byte)) return;
    }
    printCharacter(byte);
}

void PclPrinter::printCharacter(unsigned char code) {
    if (SoftFont* font = primarySoftFont()) {
        const auto found = font->glyphs.find(code);
        if (found == font->glyphs.end()) {
            x_ += hmi_;
            return;
        }
        const SoftGlyph& glyph = found->second;
        budget_.takeGlyph();
        page_.glyphs.push_back(BitmapGlyph{format_.leftOffset + x_ + glyph.leftOffset * kDecipointsPerDot,
                                           y_ - glyph.topOffset * kDecipointsPerDot, glyph.bitmap});
        marked_ = true;
        x_ += font->proportional ? glyph.advanceQuarterDots / 4.0 * kDecipointsPerDot : hmi_;
        return;
    }
    if (const char32_t character = characterFor(code, symbolSet_)) {
        placeCharacter(page_, budget_, format_.leftOffset + x_, y_, hmi_, courierPointSize(fontPitch_), character);
        marked_ = true;
    }
    x_ += hmi_;
}

void PclPrinter::escape(char character) {
    switch (character) {
        case 'E': resetPrinter(); return;
        case '9':  // clear the side margins
            leftMargin_ = 0;
            rightMargin_ = format_.logicalWidth;
            return;
        case '=': y_ += vmi_ / 2; return;  // half line feed
        default: skip(); return;
    }
}

void PclPrinter::command(const PclCommand& c) {
    if (c.family == '&' && c.group == 'l') return pageControl(c);
    if ((c.family == '&' && (c.group == 'a' || c.group == 'k')) || (c.family == '*' && c.group == 'p'))
        return cursorCommand(c);
    if (c.family == '(' || c.family == ')') return fontCommand(c);
    if (c.family == '*' && c.group == 'c') return fontManagement(c);
    skip();
}

void PclPrinter::pageControl(const PclCommand& c) {
    const int value = static_cast<int>(c.value);
    switch (c.letter) {
        case 'A': applyFormat(value, landscape_); return;
        case 'O':
            if (value >= 0 && value <= 3) applyFormat(sizeCode_, value % 2 == 1);
            return;
        case 'E':  // top margin in lines; the text length follows it
            if (value >= 0 && value * vmi_ <= format_.height) {
                topMargin_ = value * vmi_;
                textBottom_ = std::max(topMargin_, format_.height - kHalfInch);
            }
            return;
        case 'F':  // text length in lines
            if (value > 0 && topMargin_ + value * vmi_ <= format_.height) textBottom_ = topMargin_ + value * vmi_;
            return;
        case 'L':
            if (value == 0 || value == 1) perforationSkip_ = value == 1;
            return;
        case 'D':  // lines per inch
            if (value > 0 && 48 % value == 0) vmi_ = 720.0 / value;
            return;
        case 'C':  // VMI in 1/48 inch
            if (c.value >= 0 && c.value <= 1000) vmi_ = c.value * 15;
            return;
        case 'H': ejectPage(false); return;  // a paper source: the page so far is printed
        case 'X': return;                   // copies: one preview is enough
        default: skip(); return;
    }
}

void PclPrinter::cursorCommand(const PclCommand& c) {
    const double v = c.value;
    if (c.family == '*') {  // PCL units of 1/300 inch
        if (c.letter == 'X') return setX(c.relative ? x_ + v * kDecipointsPerDot : v * kDecipointsPerDot);
        if (c.letter == 'Y') return setY(c.relative ? y_ + v * kDecipointsPerDot : topMargin_ + v * kDecipointsPerDot);
        return skip();
    }
    if (c.group == 'k') {
        if (c.letter == 'S') {
            if (const auto pitch = pitchForMode(static_cast<int>(v))) fontPitch_ = hmi_ = *pitch;
            return;
        }
        if (c.letter == 'H' && v >= 0 && v <= 10000) {
            hmi_ = v * 6;  // in 1/120 inch
            return;
        }
        return skip();
    }
    switch (c.letter) {
        case 'R': return setY(c.relative ? y_ + v * vmi_ : firstLine() + v * vmi_);
        case 'V': return setY(c.relative ? y_ + v : topMargin_ + v);
        case 'C': return setX(c.relative ? x_ + v * hmi_ : v * hmi_);
        case 'H': return setX(c.relative ? x_ + v : v);
        case 'L': {
            const double margin = std::max(0.0, v) * hmi_;
            if (margin < rightMargin_) {
                leftMargin_ = margin;
                x_ = std::max(x_, leftMargin_);
            }
            return;
        }
        case 'M': {  // the right edge of the column
            const double margin = std::min(format_.logicalWidth, (std::max(0.0, v) + 1) * hmi_);
            if (margin > leftMargin_) rightMargin_ = margin;
            return;
        }
        default: return skip();
    }
}

void PclPrinter::fontCommand(const PclCommand& c) {
    if (c.group == 's') {
        if (c.letter == 'W') {
            if (c.family == ')') {
                if (auto font = fontFromDescriptor(c.data)) {
                    fonts_.define(downloadFontId_, std::move(*font));
                    return;
                }
            } else if (SoftFont* font = fonts_.find(downloadFontId_)) {
                if (addCharacter(*font, characterCode_, c.data)) return;
            }
        }
        return skip();  // selection by characteristics is not carried out
    }
    if (c.family == ')' || c.group != 0) return skip();  // the secondary font is never shifted to
    const int value = static_cast<int>(c.value);
    switch (c.letter) {
        case 'X':
            if (const SoftFont* font = fonts_.find(value)) {
                softFontId_ = value;
                takePitchOf(*font);
            }
            return;
        case '@':  // back to the printer's own font
            softFontId_.reset();
            hmi_ = fontPitch_;
            return;
        default: break;
    }
    if (c.letter >= 'A' && c.letter <= 'Z' && c.letter != 'X') {
        if (value == 10 && c.letter == 'U')
            symbolSet_ = SymbolSet::Pc8;
        else if (value == 0 && c.letter == 'N')
            symbolSet_ = SymbolSet::Latin1;
        else
            symbolSet_ = SymbolSet::Other;
        return;
    }
    skip();
}

void PclPrinter::fontManagement(const PclCommand& c) {
    const int value = static_cast<int>(std::clamp(c.value, -1e6, 1e6));
    switch (c.letter) {
        case 'D': downloadFontId_ = value; return;
        case 'E': characterCode_ = value; return;
        case 'F': break;
        default: return skip();
    }
    SoftFont* font = fonts_.find(downloadFontId_);
    switch (value) {
        case 0: fonts_.eraseAll(); break;
        case 1: fonts_.eraseTemporary(); break;
        case 2: fonts_.erase(downloadFontId_); break;
        case 3:
            if (font) font->glyphs.erase(characterCode_);
            break;
        case 4:
        case 5: fonts_.makePermanent(downloadFontId_, value == 5); break;
        default: skip(); break;
    }
    if (softFontId_ && !fonts_.find(*softFontId_)) softFontId_.reset();  // a deleted primary font
}

}  // namespace

RenderResult renderPcl(std::string_view bytes, SoftFontStore& fonts, const JobLimits& limits) {
    checkJobSize(bytes.size(), limits);
    RenderResult result;
    PclPrinter printer(fonts, result, limits);
    scanPcl(bytes, printer);
    printer.finish();
    return result;
}

}  // namespace quorva::render
