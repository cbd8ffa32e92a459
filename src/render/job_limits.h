#pragma once
// How much one print job may make. A printer has finite memory, and so has the
// renderer: without limits a few kilobytes of printer data can ask for
// gigabytes of glyph bitmaps or millions of pages. The limits lie far beyond
// the program's own jobs (a 1001-card listing is 240 KB of printer data and 72
// pages, drawn in under 10 MB), so only damaged or hostile input meets
// them; such a job is given up whole with a RenderError saying which limit.

#include <cstddef>
#include <string>
#include <vector>

#include "render/page_model.h"
#include "render/render_error.h"

namespace quorva::render {

struct JobLimits {
    std::size_t largestJob = std::size_t{32} << 20;  // bytes of printer data
    std::size_t mostPages = 10'000;
    // The pages as the renderer holds them, the largest page as cairo records
    // it for drawing, and the glyph masks: estimated as the job is read.
    std::size_t mostMemory = std::size_t{256} << 20;
};

// Throws RenderError when a job of `size` bytes is larger than `limits` allow,
// with this message.
void checkJobSize(std::size_t size, const JobLimits& limits);
std::string jobTooLargeText(const JobLimits& limits);

// What a job has made so far, checked against its limits as it grows: each
// call throws RenderError when the job goes past one.
class JobBudget {
public:
    explicit JobBudget(const JobLimits& limits) : limits_(limits) {}
    // The page being made is done; the next one starts.
    void takePage();
    // A text run begins, or a character joins one.
    void takeRun();
    void takeCharacter();
    // A bitmap glyph is placed.
    void takeGlyph();
    // The masks drawing makes of the glyph bitmaps on `pages`: a byte a dot,
    // once for each bitmap however often it is placed.
    void takeGlyphMasks(const std::vector<Page>& pages);

private:
    void take(std::size_t held, std::size_t drawn);

    JobLimits limits_;
    std::size_t pages_ = 0;
    std::size_t held_ = 0;         // by the pages made so far, and the masks
    std::size_t pageDrawing_ = 0;  // recorded for the page being made; freed when it is drawn
    std::size_t largestPageDrawing_ = 0;
};

}  // namespace quorva::render
