#pragma once
// Lays plain text out in a box: no markup of any kind is interpreted, '\n' breaks a line, and with
// wrapping on, lines break at spaces or between any two CJK characters. Coordinates are the box's units
// (y up); glyph pixels are divided by `pixelsPerUnit` so that text stays crisp under the canvas scale.
#include "engine/ui/Font.h"

#include <glm/vec2.hpp>

#include <string_view>
#include <vector>

namespace Engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct GlyphQuad {
    glm::vec2 min{0.0f}, max{0.0f};        // box units
    glm::ivec2 atlasMin{0}, atlasSize{0};  // texels of the atlas (rows go down)
};

struct TextLayoutResult {
    std::vector<GlyphQuad> glyphs;
    std::vector<char32_t> missing;  // code points the font has no glyph for, in text order
    glm::vec2 size{0.0f};           // extent of the laid-out lines, box units
    int lines = 0;
};

struct TextStyle {
    float fontSize = 14.0f;      // box units
    float pixelsPerUnit = 1.0f;  // screen pixels per box unit
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = false;
    float lineSpacing = 1.0f;
};

TextLayoutResult LayoutText(Font& font, std::string_view utf8, const TextStyle& style, glm::vec2 boxMin,
                            glm::vec2 boxMax);

}  // namespace Engine
