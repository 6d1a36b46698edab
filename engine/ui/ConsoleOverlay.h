#pragma once
// The state of the window's developer console: shown or hidden, the line being typed, the lines shown
// above it (echoed commands, printed results, errors) and the history of submitted lines. The window
// feeds it keys and typed text while it is open and draws it (engine/render/ConsoleOverlayView.h); the
// app runs submitted lines in Engine::Console and adds what they printed.
//
// Keys while open: Enter submits, Backspace deletes a character, Up/Down walk the history, PageUp/PageDown
// scroll, Escape or the backquote closes. Every other key is swallowed so the game does not see typing.
#include "engine/input/InputTypes.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class ConsoleOverlay {
public:
    enum class LineKind { Echo, Output, Error };
    struct Line {
        std::string text;
        LineKind kind = LineKind::Output;
    };

    static constexpr size_t MaxLines = 300;    // older lines are dropped
    static constexpr size_t MaxHistory = 100;  // older submissions are dropped
    static constexpr size_t MaxInput = 1000;   // bytes of the line being typed

    bool IsOpen() const { return open; }
    void SetOpen(bool value);
    void Toggle() { SetOpen(!open); }

    // A key went down (or repeated). Returns true when the console used it (the game must not see it):
    // the backquote always, every key while open.
    bool OnKeyDown(Key key);
    // Typed text; ignored while closed. Backquotes are dropped (they only toggle the console).
    void OnText(std::string_view utf8);

    const std::string& Input() const { return input; }
    const std::vector<Line>& Lines() const { return lines; }
    const std::vector<std::string>& History() const { return history; }
    size_t Scroll() const { return scroll; }  // lines scrolled up from the newest
    void AddLine(std::string text, LineKind kind);

    // Called with each submitted line (not empty), after it was echoed and added to the history.
    std::function<void(const std::string&)> onSubmit;
    // Called whenever the console opens or closes (the window turns text input on and off).
    std::function<void(bool open)> onOpenChanged;

private:
    void Submit();
    void Recall(int step);

    bool open = false;
    std::string input;
    std::vector<Line> lines;
    std::vector<std::string> history;
    size_t historyPos = 0;  // == history.size() while typing a new line
    size_t scroll = 0;
};

}  // namespace Engine
