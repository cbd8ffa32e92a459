/*
 * Keeps a running estimate of a job's pages and drawing, and throws RenderError as soon as it
 * passes a limit. Memory held by the pages accumulates. Drawing memory counts only the page in
 * progress or the largest finished one, whichever is larger. Glyph masks are added once for each
 * distinct bitmap.
 */
#include "render/job_limits.h"

#include <algorithm>
#include <unordered_set>

namespace quorva::render {

namespace {

// What cairo records to draw a page, measured: a run of text about 500 bytes
// and 60 a character; a placed bitmap (a masked, transformed pattern) about 700.
constexpr std::size_t kRunDrawing = 512;
constexpr std::size_t kCharacterDrawing = 64;
constexpr std::size_t kGlyphDrawing = 768;

std::string sizeText(std::size_t bytes) {
    constexpr std::size_t kMegabyte = std::size_t{1} << 20;
    // A whole number of megabytes reads as "256 MB"; 1,000,000 reads as "1000000 bytes".
    if (bytes >= kMegabyte && bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " MB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string jobTooLargeText(const JobLimits& limits) { return "the job is larger than " + sizeText(limits.largestJob); }

void checkJobSize(std::size_t size, const JobLimits& limits) {
    if (size > limits.largestJob) throw RenderError(jobTooLargeText(limits));
}

void JobBudget::take(std::size_t held, std::size_t drawn) {
    held_ += held;
    pageDrawing_ += drawn;
    // Example: with 10 MB held, a largest page of 3 MB and 1 MB on the current page, 13 MB is
    // checked against mostMemory.
    if (held_ + std::max(largestPageDrawing_, pageDrawing_) > limits_.mostMemory)
        throw RenderError("the job needs more than " + sizeText(limits_.mostMemory) + " of memory");
}

void JobBudget::takePage() {
    // The count is checked first: with mostPages 10,000, the 10,001st call throws.
    if (++pages_ > limits_.mostPages)
        throw RenderError("the job has more than " + std::to_string(limits_.mostPages) + " pages");
    largestPageDrawing_ = std::max(largestPageDrawing_, pageDrawing_);
    pageDrawing_ = 0;
    take(sizeof(Page), 0);
}

void JobBudget::takeRun() { take(sizeof(TextRun), kRunDrawing); }

void JobBudget::takeCharacter() { take(sizeof(char32_t), kCharacterDrawing); }

void JobBudget::takeGlyph() { take(sizeof(BitmapGlyph), kGlyphDrawing); }

void JobBudget::takeGlyphMasks(const std::vector<Page>& pages) {
    std::unordered_set<const Bitmap*> counted;
    for (const Page& page : pages)
        for (const BitmapGlyph& glyph : page.glyphs)
            if (counted.insert(glyph.bitmap.get()).second)
                take(static_cast<std::size_t>(glyph.bitmap->width) * static_cast<std::size_t>(glyph.bitmap->drawnHeight()),
                     0);
}

}  // namespace quorva::render
