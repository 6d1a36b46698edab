/*
 * Lays out the open console from the top of the screen with y growing downwards: the panel and its
 * lower edge, the input line, then the output lines that fit above it. The scroll offset counts
 * lines back from the newest and selects which stretch of the history is shown.
 */
#include "engine/render/ConsoleOverlayView.h"

#include "engine/render/OverlayBatch.h"
#include "engine/ui/ConsoleOverlay.h"
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

Vec4 ColorOf(ConsoleOverlay::LineKind kind) {
    switch (kind) {
        case ConsoleOverlay::LineKind::Echo: return {0.6f, 0.8f, 1.0f, 1.0f};
        case ConsoleOverlay::LineKind::Error: return {1.0f, 0.3f, 0.3f, 1.0f};
        case ConsoleOverlay::LineKind::Output: break;
    }
    return {0.95f, 0.95f, 0.95f, 1.0f};
}

}  // namespace

void DrawConsoleOverlay(OverlayBatch& batch, Font* font, const ConsoleOverlay& console, float width, float height) {
    if (!console.IsOpen()) return;
    constexpr float TextSize = 16.0f;
    constexpr float Margin = 8.0f;
    const float lineH = font && font->Loaded() ? font->LineHeight(Font::QuantizeSize(TextSize)) : 18.0f;
    // Four lines is the least height, so a very low window still has room for the input line.
    const float panelH = std::max(lineH * 4.0f, std::floor(height * 0.45f));
    batch.AddRect(Vec2(0.0f), Vec2(width, panelH), Vec4(0.02f, 0.03f, 0.05f, 0.82f));
    batch.AddRect(Vec2(0.0f, panelH), Vec2(width, 2.0f), Vec4(0.6f, 0.8f, 1.0f, 0.9f));

    // The input line sits at the bottom of the panel; the lines fill upwards from just above it.
    const float inputY = panelH - Margin - lineH;
    batch.AddRect(Vec2(0.0f, inputY - 3.0f), Vec2(width, lineH + 6.0f), Vec4(1.0f, 1.0f, 1.0f, 0.08f));
    batch.AddText(font, "> " + console.Input() + "_", Vec2(Margin, inputY), TextSize, Vec4(1.0f, 1.0f, 0.7f, 1.0f));

    const auto& lines = console.Lines();
    // The half line held back leaves space for the gap above the input line. At height 720 and
    // line height 18, inputY is 298 and (298 - 8) / 18 - 0.5 = 15.6 gives 15 rows. The floor at
    // zero matters because a negative float must not be cast to size_t.
    const size_t rows = static_cast<size_t>(std::max(0.0f, (inputY - Margin) / lineH - 0.5f));
    const size_t newest = lines.size() > console.Scroll() ? lines.size() - console.Scroll() : 0;
    const size_t first = newest > rows ? newest - rows : 0;
    // Counted back from the input line, so a short history sits at the bottom with the blank space
    // above it.
    float y = inputY - lineH * static_cast<float>(newest - first) - 4.0f;
    for (size_t i = first; i < newest; ++i, y += lineH)
        batch.AddText(font, lines[i].text, Vec2(Margin, y), TextSize, ColorOf(lines[i].kind));
    if (console.Scroll() > 0)
        batch.AddText(font, "(scrolled; PageDown for newer lines)", Vec2(width * 0.6f, Margin), TextSize,
                      Vec4(0.7f, 0.7f, 0.7f, 1.0f));
}

}  // namespace Engine
