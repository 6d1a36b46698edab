/*
 * Keeps the state of a text console: an input line, output lines, a scroll offset and a command
 * history. Keys edit or submit the input, text is appended to it, and a submitted line is echoed,
 * stored and passed to the callback.
 */
#include "engine/ui/ConsoleOverlay.h"

#include <algorithm>

namespace Engine {

void ConsoleOverlay::SetOpen(bool value) {
    if (value == open) return;
    open = value;
    scroll = 0;
    if (onOpenChanged) onOpenChanged(open);
}

bool ConsoleOverlay::OnKeyDown(Key key) {
    if (key == Key::Grave) {
        Toggle();
        return true;
    }
    if (!open) return false;
    switch (key) {
        case Key::Escape: SetOpen(false); break;
        case Key::Enter: Submit(); break;
        case Key::Backspace:
            // One UTF-8 character: drop continuation bytes, then the lead byte.
            while (!input.empty() && (static_cast<unsigned char>(input.back()) & 0xC0) == 0x80) input.pop_back();
            if (!input.empty()) input.pop_back();
            break;
        case Key::Up: Recall(-1); break;
        case Key::Down: Recall(1); break;
        // Stops at the last valid index: with 5 lines, a jump from 0 lands on 4.
        case Key::PageUp: scroll = std::min(scroll + 10, lines.empty() ? 0 : lines.size() - 1); break;
        case Key::PageDown: scroll = scroll > 10 ? scroll - 10 : 0; break;
        default: break;
    }
    // While open, even unhandled keys count as consumed.
    return true;
}

void ConsoleOverlay::OnText(std::string_view utf8) {
    if (!open) return;
    for (char c : utf8) {
        // Drops the toggle key's own character and line breaks.
        if (c == '`' || c == '\n' || c == '\r') continue;
        if (input.size() >= MaxInput) break;
        input += c;
    }
}

void ConsoleOverlay::AddLine(std::string text, LineKind kind) {
    lines.push_back({std::move(text), kind});
    if (lines.size() > MaxLines)
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(lines.size() - MaxLines));
}

void ConsoleOverlay::Submit() {
    std::string line = input;
    input.clear();
    scroll = 0;
    if (line.find_first_not_of(" \t") == std::string::npos) return;
    AddLine("> " + line, LineKind::Echo);
    // An immediate repeat is stored once, and at most one entry is added, so erasing one keeps the
    // limit.
    if (history.empty() || history.back() != line) history.push_back(line);
    if (history.size() > MaxHistory) history.erase(history.begin());
    historyPos = history.size();
    if (onSubmit) onSubmit(line);
}

void ConsoleOverlay::Recall(int step) {
    if (history.empty()) return;
    if (step < 0) {
        if (historyPos > 0) --historyPos;
    } else if (historyPos < history.size()) {
        ++historyPos;
    }
    // With 3 entries the position rests at 3; Up recalls entry 2, the newest, and Down returns to
    // 3, an empty line.
    input = historyPos < history.size() ? history[historyPos] : std::string();
}

}  // namespace Engine
