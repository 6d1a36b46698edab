/*
 * Decodes a string, splits it into lines and places a quad for each visible glyph inside a box.
 * The first pass records lines as index ranges, cutting at newlines and, with wrapping on, where
 * the next glyph would pass the box width. The second pass measures each line without its trailing
 * spaces, aligns it and emits the quads. Both passes take their widths from the same glyph
 * advances, and measuring already rasterises glyphs into the font's atlas.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

bool IsBreakableCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }

struct Line {
    size_t begin = 0, end = 0;  // code point range, end exclusive (trailing spaces excluded from width)
    float width = 0.0f;
};

}  // namespace

TextLayoutResult LayoutText(Font& font, std::string_view utf8, const TextStyle& style, glm::vec2 boxMin,
                            glm::vec2 boxMax) {
    TextLayoutResult out;
    const std::u32string text = DecodeUtf8(utf8);
    const float ppu = std::isfinite(style.pixelsPerUnit) && style.pixelsPerUnit > 0.0f ? style.pixelsPerUnit : 1.0f;
    // A fontSize of 10.3 at 2 pixels per unit asks for 20.6 pixels and is made at 21; k is then
    // 20.6 / 21 / 2, about 0.49 box units per glyph pixel.
    const int px = Font::QuantizeSize(style.fontSize * ppu);
    const float unit = 1.0f / ppu;
    // Glyphs are made at whole pixel sizes; scale the result to the exact size asked for.
    const float k = style.fontSize * ppu / static_cast<float>(px) * unit;
    auto advance = [&](char32_t c) -> float {
        if (c == U'\t') return font.GetGlyph(U' ', px).advance * 4.0f * k;
        if (IsControl(c)) return 0.0f;
        return font.GetGlyph(c, px).advance * k;
    };
    const float maxWidth = boxMax.x - boxMin.x;

    std::vector<Line> lines;
    Line cur;
    size_t lastBreak = std::string::npos;  // index after which the line may break
    float widthAtBreak = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\n') {
            cur.end = i;
            lines.push_back(cur);
            cur = Line{i + 1, i + 1, 0.0f};
            lastBreak = std::string::npos;
            continue;
        }
        const float a = advance(c);
        // The test against cur.begin lets a glyph wider than the box stand alone on its line
        // instead of producing empty lines. Spaces never start a wrap; they may hang past the
        // edge.
        if (style.wrap && maxWidth > 0.0f && cur.width + a > maxWidth && i > cur.begin && !IsSpace(c)) {
            if (lastBreak != std::string::npos && lastBreak > cur.begin) {
                // With advances of 1 and a width of 4, "ab cd" overflows at 'd': the finished line
                // is "ab", the space is skipped, and the new line starts at 'c' with width 1
                // before 'd' is added.
                Line done{cur.begin, lastBreak, widthAtBreak};
                lines.push_back(done);
                size_t next = lastBreak;
                while (next < text.size() && IsSpace(text[next])) ++next;
                cur = Line{next, i, 0.0f};
                // The code points from the break up to i were already walked by the outer loop, so
                // their width has to be added again for the new line.
                for (size_t j = next; j < i; ++j) cur.width += advance(text[j]);
            } else {
                cur.end = i;
                lines.push_back(cur);
                cur = Line{i, i, 0.0f};
            }
            lastBreak = std::string::npos;
        }
        if (IsSpace(c)) {
            lastBreak = i;
            widthAtBreak = cur.width;
        } else if (IsBreakableCjk(c) && i > cur.begin) {
            // Allows a break before a CJK character that does not start the line; the break after
            // it is recorded further down, once its width is included.
            lastBreak = i;
            widthAtBreak = cur.width;
        }
        cur.width += a;
        cur.end = i + 1;
        if (IsBreakableCjk(c)) {
            lastBreak = i + 1;
            widthAtBreak = cur.width;
        }
    }
    cur.end = text.size();
    // The last line is added even when empty, so empty text counts as one line and a final newline
    // opens another.
    lines.push_back(cur);

    const float lineHeight = font.LineHeight(px) * k * style.lineSpacing;
    const float ascent = font.Ascent(px) * k;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    float top = boxMax.y;
    const int a = static_cast<int>(style.alignment);
    // Row and column follow from the order of the enum: MiddleRight is 5, so 5 / 3 = 1 is the
    // middle row and 5 % 3 = 2 the right column.
    const int row = a / 3, col = a % 3;
    if (row == 1) top = (boxMin.y + boxMax.y) * 0.5f + blockHeight * 0.5f;
    else if (row == 2) top = boxMin.y + blockHeight;
    out.lines = static_cast<int>(lines.size());
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        float width = 0.0f;
        size_t visibleEnd = l.end;
        while (visibleEnd > l.begin && IsSpace(text[visibleEnd - 1])) --visibleEnd;
        for (size_t j = l.begin; j < visibleEnd; ++j) width += advance(text[j]);
        out.size.x = std::max(out.size.x, width);
        float x = boxMin.x;
        if (col == 1) x = (boxMin.x + boxMax.x - width) * 0.5f;
        else if (col == 2) x = boxMax.x - width;
        // With y up, each further line sits one line height lower.
        const float baseline = top - ascent - lineHeight * static_cast<float>(li);
        // Runs to the full end of the line, but trailing spaces only move x and emit no quad.
        for (size_t j = l.begin; j < l.end; ++j) {
            const char32_t c = text[j];
            if (IsControl(c) || IsSpace(c)) {
                x += advance(c);
                continue;
            }
            const Glyph& g = font.GetGlyph(c, px);
            if (!g.present) out.missing.push_back(c);
            if (g.present && g.size.x > 0.0f) {
                GlyphQuad q;
                q.min = {x + g.offset.x * k, baseline + g.offset.y * k};
                q.max = q.min + g.size * k;
                q.atlasMin = g.atlasMin;
                q.atlasSize = glm::ivec2(g.size);
                out.glyphs.push_back(q);
            }
            x += g.advance * k;
        }
    }
    out.size.y = blockHeight;
    return out;
}

}  // namespace Engine
