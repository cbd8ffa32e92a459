/*
 * Appends characters to a page's text runs, charging the job budget for each character and for
 * each new run.
 */
#include "render/text_runs.h"

#include <cmath>

namespace quorva::render {

void placeCharacter(Page& page, JobBudget& budget, double x, double y, double pitch, double pointSize,
                    char32_t character) {
    if (!page.text.empty()) {
        TextRun& run = page.text.back();
        const double next = run.x + run.pitch * static_cast<double>(run.text.size());
        // Joins on equal y, pitch and size when x lies within 0.01 of the run's end; 5 characters
        // at pitch 7.2 from x 100 continue at 136.
        if (run.y == y && run.pitch == pitch && run.pointSize == pointSize && std::fabs(next - x) < 0.01) {
            budget.takeCharacter();
            run.text.push_back(character);
            return;
        }
    }
    budget.takeRun();
    budget.takeCharacter();
    page.text.push_back(TextRun{x, y, pitch, pointSize, std::u32string(1, character)});
}

}  // namespace quorva::render
