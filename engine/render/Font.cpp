/*
 * Turns UTF-8 text into textured quads, drawing each glyph bitmap with stb_truetype when it is
 * first needed. Layout decodes the text and asks GetGlyph for one code point at a time; on a miss
 * in the glyph map, GetGlyph has Pack find room and draws into the atlas. Measure takes the same
 * path, so it can fill the atlas too. A full atlas is emptied in the middle of this, together with
 * the glyph map, and atlasVersion goes up, so an uploaded copy of the pixels is current only while
 * its version matches.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"
#include "engine/core/Json.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace Engine {

namespace {
std::atomic<uint64_t> nextFontId{1};
constexpr size_t MaxFontBytes = 64u << 20;
}  // namespace

struct Font::Impl {
    stbtt_fontinfo info{};
};

// Takes the payload bits of the lead byte, then six more from each continuation byte: E4 BD A0
// gives 4, then 0x13D, then 0x4F60. A bad lead byte, a missing continuation byte or a value above
// 0x10FFFF gives one U+FFFD and advances a single byte, so a cut-off E4 BD at the end becomes two
// of them.
std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        size_t extra = 0;
        char32_t cp = 0;
        if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
        bool ok = extra > 0 && i + extra < n;
        for (size_t k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok || cp > 0x10FFFF) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Cannot open the font '{}'.", path);
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty() || bytes.size() > MaxFontBytes) {
        Log::Error("The font '{}' is empty or too large.", path);
        return nullptr;
    }
    std::unique_ptr<Font> f(new Font());
    // stbtt_fontinfo keeps a pointer into these bytes, so they must be in their final place before
    // stbtt_InitFont and stay unchanged as long as the Font lives.
    f->data = std::move(bytes);
    f->impl = std::make_unique<Impl>();
    int offset = stbtt_GetFontOffsetForIndex(f->data.data(), std::max(faceIndex, 0));
    if (offset < 0 || !stbtt_InitFont(&f->impl->info, f->data.data(), offset)) {
        Log::Error("'{}' is not a font this game can read.", path);
        return nullptr;
    }
    f->id = nextFontId++;
    f->ResetAtlas();
    return f;
}

std::string Font::DefaultPath() {
    std::filesystem::path shipped = std::filesystem::path(AssetRoot()) / "fonts" / "wqy-microhei.ttc";
    std::error_code ec;
    if (std::filesystem::exists(shipped, ec)) return shipped.string();
    return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}

Font* Font::Default() {
    static std::once_flag once;
    static std::unique_ptr<Font> font;
    // A failed load uses up the flag as well, so later calls return the same null without trying
    // again.
    std::call_once(once, [] { font = Load(DefaultPath()); });
    return font.get();
}

void Font::ResetAtlas() {
    atlas.assign(static_cast<size_t>(atlasSize) * static_cast<size_t>(atlasSize), 0);
    // Glyphs start at (1, 1) with a clear pixel between them so linear filtering never bleeds.
    shelfX = 1;
    shelfY = 1;
    shelfH = 0;
    glyphs.clear();
    ++atlasVersion;
}

// Places glyphs left to right on a shelf and opens the next shelf below the tallest one when the
// row is full. After a 20x30 glyph at (1, 1) the next goes to (22, 1), and a new shelf would start
// at y = 32. On false x and y are left untouched.
bool Font::Pack(int w, int h, int& x, int& y) {
    if (w + 2 > atlasSize || h + 2 > atlasSize) return false;
    if (shelfX + w + 1 > atlasSize) {
        shelfY += shelfH + 1;
        shelfX = 1;
        shelfH = 0;
    }
    if (shelfY + h + 1 > atlasSize) return false;
    x = shelfX;
    y = shelfY;
    shelfX += w + 1;
    shelfH = std::max(shelfH, h);
    return true;
}

float Font::Ascent(float px) const {
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&impl->info, &a, &d, &g);
    return static_cast<float>(a) * stbtt_ScaleForPixelHeight(&impl->info, px);
}

// The descent d is negative, so a - d is the full height. With a = 800, d = -200, g = 100 at 20 px
// the scale is 0.02 and the result 22.
float Font::LineHeight(float px) const {
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&impl->info, &a, &d, &g);
    return static_cast<float>(a - d + g) * stbtt_ScaleForPixelHeight(&impl->info, px);
}

// The returned reference points into the glyph map and dies with the next ResetAtlas, which a
// later GetGlyph call may trigger, so finish with one glyph before asking for another.
const Font::Glyph& Font::GetGlyph(char32_t cp, int px) {
    // The size takes the low 16 bits, the code point those above: 'A' at 20 px is 0x410014.
    uint64_t key = (static_cast<uint64_t>(cp) << 16) | static_cast<uint64_t>(px & 0xFFFF);
    auto it = glyphs.find(key);
    if (it != glyphs.end()) return it->second;
    const stbtt_fontinfo* info = &impl->info;
    float scale = stbtt_ScaleForPixelHeight(info, static_cast<float>(px));
    int glyphIndex = stbtt_FindGlyphIndex(info, static_cast<int>(cp));
    Glyph g;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(info, glyphIndex, &adv, &lsb);
    g.advance = static_cast<float>(adv) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // A space has an empty box: it is cached with just its advance and takes no atlas room.
    if (w > 0 && h > 0) {
        int ax = 0, ay = 0;
        if (!Pack(w, h, ax, ay)) {
            // Full: start over. Quads laid out earlier this frame keep stale coordinates for one frame.
            ResetAtlas();
            if (!Pack(w, h, ax, ay)) return glyphs[key] = g;
        }
        stbtt_MakeGlyphBitmap(info, atlas.data() + static_cast<size_t>(ay) * static_cast<size_t>(atlasSize) + static_cast<size_t>(ax),
                              w, h, atlasSize, scale, scale, glyphIndex);
        ++atlasVersion;
        float inv = 1.0f / static_cast<float>(atlasSize);
        g.offset = Vec2(static_cast<float>(x0), static_cast<float>(y0));
        g.size = Vec2(static_cast<float>(w), static_cast<float>(h));
        g.uv0 = Vec2(static_cast<float>(ax), static_cast<float>(ay)) * inv;
        g.uv1 = Vec2(static_cast<float>(ax + w), static_cast<float>(ay + h)) * inv;
    }
    return glyphs[key] = g;
}

Vec2 Font::Layout(std::string_view utf8, float pixelSize, const Vec2& origin, std::vector<GlyphQuad>& out) {
    int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 256);
    float ascent = Ascent(static_cast<float>(px));
    float lineH = LineHeight(static_cast<float>(px));
    Vec2 pen(origin.x, origin.y + ascent);
    float width = 0.0f;
    int lines = 1;
    const stbtt_fontinfo* info = &impl->info;
    float scale = stbtt_ScaleForPixelHeight(info, static_cast<float>(px));
    char32_t prev = 0;
    for (char32_t cp : DecodeUtf8(utf8)) {
        if (cp == U'\n') {
            width = std::max(width, pen.x - origin.x);
            pen.x = origin.x;
            pen.y += lineH;
            ++lines;
            prev = 0;
            continue;
        }
        if (prev) pen.x += static_cast<float>(stbtt_GetCodepointKernAdvance(info, static_cast<int>(prev), static_cast<int>(cp))) * scale;
        const Glyph& g = GetGlyph(cp, px);
        if (g.size.x > 0.0f) {
            GlyphQuad q;
            // Whole pixels keep the bitmap sharp; the pen itself stays fractional so that rounding
            // does not add up along the line.
            q.p0 = Vec2(std::round(pen.x + g.offset.x), std::round(pen.y + g.offset.y));
            q.p1 = q.p0 + g.size;
            q.uv0 = g.uv0;
            q.uv1 = g.uv1;
            out.push_back(q);
        }
        pen.x += g.advance;
        prev = cp;
    }
    // The last line has no newline to record its width. Empty text ends here with width 0 and the
    // height of one line.
    width = std::max(width, pen.x - origin.x);
    return {width, lineH * static_cast<float>(lines)};
}

Vec2 Font::Measure(std::string_view utf8, float pixelSize) {
    std::vector<GlyphQuad> scratch;
    return Layout(utf8, pixelSize, Vec2(0.0f), scratch);
}

}  // namespace Engine
