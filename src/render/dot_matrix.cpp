#include "render/dot_matrix.h"

// Dot-matrix jobs: text with line ends and form feeds on continuous forms.

#include "platform/float_maths.h"
#include "render/character_map.h"
#include "render/render_job.h"
#include "render/text_runs.h"

namespace quorva::render {

namespace {

constexpr double kLinePitch = 120;  // 6 lines per inch
constexpr int kLinesPerForm = 66;   // 11 inches
constexpr double kLeftEdge = 180;   // column 0 a quarter inch in from the paper's edge
// A form's first line is printed a line below its top edge, as a tractor
// feed's first print line: a printer that cannot print at the very edge
// clips nothing of it.
constexpr double kTopMargin = kLinePitch;
constexpr double kFirstBaseLine = kTopMargin + kLinePitch * 0.75;
constexpr double kTenPerInch = 72;
constexpr double kTwelvePerInch = 60;

class DotMatrixPrinter {
public:
    DotMatrixPrinter(RenderResult& out, const JobLimits& limits) : out_(out), budget_(limits) {}

    void print(std::string_view bytes) {
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            const auto byte = static_cast<unsigned char>(bytes[at]);
            if (byte == 27) {
                // ESC ":" is the one command these jobs send; any other escape
                // and the byte after it are skipped.
                if (at + 1 < bytes.size() && bytes[at + 1] == ':')
                    pitch_ = kTwelvePerInch;
                else
                    ++out_.skippedCommands;
                ++at;
                continue;
            }
            take(byte);
        }
        if (!page_.text.empty()) emitPage();
    }

private:
    void take(unsigned char byte) {
        switch (byte) {
            case '\r': column_ = 0; return;
            case '\n': nextLine(); return;
            case '\f': nextForm(); return;
            case '\b': column_ = column_ > 0 ? column_ - pitch_ : 0; return;
            case '\t': column_ += 8 * pitch_ - exactRemainder(column_, 8 * pitch_); return;
            default: break;
        }
        if (byte < 32 || byte == 127) return;  // other control codes print nothing
        if (const char32_t character = characterFor(byte, SymbolSet::Pc8))
            placeCharacter(page_, budget_, kLeftEdge + column_, kFirstBaseLine + line_ * kLinePitch, pitch_,
                           courierPointSize(pitch_), character);
        column_ += pitch_;
    }

    void nextLine() {
        if (++line_ >= kLinesPerForm) nextForm();
    }

    void emitPage() {
        budget_.takePage();
        out_.pages.push_back(std::move(page_));
    }

    void nextForm() {
        emitPage();
        page_ = Page{};
        line_ = 0;
        column_ = 0;
    }

    RenderResult& out_;
    JobBudget budget_;
    Page page_;
    int line_ = 0;
    double column_ = 0;  // decipoints from column 0
    double pitch_ = kTenPerInch;
};

}  // namespace

RenderResult renderDotMatrix(std::string_view bytes, const JobLimits& limits) {
    checkJobSize(bytes.size(), limits);
    RenderResult result;
    DotMatrixPrinter(result, limits).print(bytes);
    return result;
}

}  // namespace quorva::render
