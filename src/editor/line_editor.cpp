#include "editor/line_editor.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "editor/line_view.h"
#include "window/screen_helpers.h"
#include "window/ui.h"

namespace quorva {

namespace {

std::string_view view(std::span<char> text) { return {text.data(), text.size()}; }

void store(std::span<char> text, std::string_view edited) { std::copy_n(edited.begin(), text.size(), text.begin()); }

}  // namespace

LineEnd editLineUntil(Ui& ui, TypingMode& typing, const LineField& field, std::span<char> text, int& column,
                      bool (*stops)(int key)) {
    int start = column == 0 ? 1 : column;
    try {
        for (;;) {
            LineStep step = beginLine(field, view(text), start, typing.insertMode);
            if (step.alert) alertTone(ui);
            store(text, step.text);
            bool changed = false;  // by the key that ended the edit
            do {
                drawLine(ui, field, view(text), step.state, typing.cursorBottomLine);
                step = stepLine(field, view(text), step.state, readKeyCode(ui.console));
                // Code-0 characters turning into spaces as the edit ends is no change to show.
                if (step.end)
                    changed = !std::equal(text.begin(), text.end(), step.text.begin(), step.text.end(),
                                          [](char was, char now) { return (was == '\0' ? ' ' : was) == now; });
                store(text, step.text);
                typing.insertMode = step.state.insertMode;
            } while (!step.end);
            drawEditedLine(ui, field, view(text), changed, typing.cursorBottomLine);
            start = column = step.state.column;
            if (stops(step.end->key)) return *step.end;
        }
    } catch (const TerminationRequest&) {
        // The program is ending: the field is left as a finished edit leaves it.
        std::replace(text.begin(), text.end(), '\0', ' ');
        throw;
    }
}

}  // namespace quorva
