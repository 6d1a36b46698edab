/*
 * Parses a TrueType file with stb_truetype and turns glyphs into coverage bitmaps on demand,
 * packed left to right on shelves of one shared atlas. Until Load succeeds, metrics are fixed
 * fractions of the size and glyph requests return an empty glyph. GetGlyph looks in the cache
 * first, then measures, asks Place for room, draws, and raises the version so that users of the
 * atlas know its pixels changed. DecodeUtf8 needs no font; it turns bytes into the code points
 * GetGlyph takes.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

namespace Engine {

struct Font::Impl {
    // stbtt_fontinfo keeps a pointer into these bytes, so they must live as long as info and must
    // not be reallocated after stbtt_InitFont.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;
    int ascent = 0, descent = 0, lineGap = 0;
    std::unordered_map<uint64_t, Glyph> glyphs;
};

namespace {

// The size fits in the low 8 bits because GetGlyph clamps it to 160 at most; code point 0x41 at
// size 24 gives 0x4118.
uint64_t GlyphKey(char32_t cp, int size) { return (static_cast<uint64_t>(cp) << 8) | static_cast<uint64_t>(size); }
const Glyph missingGlyph{};

}  // namespace

Font::Font() : impl(std::make_unique<Impl>()), atlas(static_cast<size_t>(AtlasWidth) * 256, 0) {}
Font::~Font() = default;

Font& Font::Default() {
    static Font font;
    // The initialiser of a static local runs once, so a failed load is not tried again on later
    // calls.
    static const bool loaded = [] {
        const char* env = std::getenv("SC_FONT_PATH");
        return font.Load(env && *env ? env : DefaultPath);
    }();
    (void)loaded;
    return font;
}

bool Font::Load(const std::string& fontPath, int faceIndex) {
    path = fontPath;
    impl = std::make_unique<Impl>();
    // The atlas keeps the height it has grown to; only the pixels and the packing position start
    // over. The cached glyphs went with the old Impl, so the version rises even if the load fails
    // below.
    std::fill(atlas.begin(), atlas.end(), 0);
    penX = penY = 1;
    shelfHeight = 0;
    ++version;
    std::ifstream in(fontPath, std::ios::binary);
    if (!in) {
        Log::Error("{}: cannot open the font", fontPath);
        return false;
    }
    impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (impl->data.empty() || impl->data.size() > (64u << 20)) {
        Log::Error("{}: not a usable font file", fontPath);
        return false;
    }
    // For a font collection this is the byte offset of the chosen face; it is negative when there
    // is no such face.
    const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), faceIndex);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        Log::Error("{}: not a usable font file", fontPath);
        return false;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    impl->ok = true;
    return true;
}

bool Font::Loaded() const { return impl->ok; }
size_t Font::GlyphCount() const { return impl->glyphs.size(); }

int Font::QuantizeSize(float pixels) {
    if (!std::isfinite(pixels)) return MinPixelSize;
    return std::clamp(static_cast<int>(std::lround(pixels)), MinPixelSize, MaxPixelSize);
}

bool Font::HasGlyph(char32_t cp) const {
    return impl->ok && stbtt_FindGlyphIndex(&impl->info, static_cast<int>(cp)) != 0;
}

float Font::Ascent(int px) const {
    return impl->ok ? impl->ascent * stbtt_ScaleForPixelHeight(&impl->info, static_cast<float>(px))
                    : 0.8f * static_cast<float>(px);
}
float Font::Descent(int px) const {
    // The font gives the descent as a negative height, so the sign is turned to return a distance
    // below the baseline.
    return impl->ok ? -impl->descent * stbtt_ScaleForPixelHeight(&impl->info, static_cast<float>(px))
                    : 0.2f * static_cast<float>(px);
}
float Font::LineHeight(int px) const {
    if (!impl->ok) return static_cast<float>(px);
    const float s = stbtt_ScaleForPixelHeight(&impl->info, static_cast<float>(px));
    return (impl->ascent - impl->descent + impl->lineGap) * s;
}

// Reserves w by h texels and leaves one free texel between neighbours: from penX 1, a glyph 20
// wide lands at x 1 and moves the pen to 22. A glyph that would cross the right edge opens a new
// shelf below the tallest glyph of the current one.
bool Font::Place(int w, int h, glm::ivec2& at) {
    if (w + 2 > AtlasWidth) return false;
    if (penX + w + 1 > AtlasWidth) {
        penX = 1;
        penY += shelfHeight + 1;
        shelfHeight = 0;
    }
    while (penY + h + 1 > atlasHeight) {
        if (atlasHeight >= MaxAtlasHeight) return false;
        // Only rows are added and the width stays, so texels already drawn keep their index and
        // stored positions stay valid.
        atlasHeight *= 2;
        atlas.resize(static_cast<size_t>(AtlasWidth) * static_cast<size_t>(atlasHeight), 0);
    }
    at = {penX, penY};
    penX += w + 1;
    shelfHeight = std::max(shelfHeight, h);
    return true;
}

// The returned reference survives later insertions, because unordered_map does not move its
// elements, but not Load or a call that starts the atlas over.
const Glyph& Font::GetGlyph(char32_t cp, int pixelSize) {
    if (!impl->ok) return missingGlyph;
    pixelSize = std::clamp(pixelSize, MinPixelSize, MaxPixelSize);
    const uint64_t key = GlyphKey(cp, pixelSize);
    if (auto it = impl->glyphs.find(key); it != impl->glyphs.end()) return it->second;
    Glyph g;
    const int index = stbtt_FindGlyphIndex(&impl->info, static_cast<int>(cp));
    const float scale = stbtt_ScaleForPixelHeight(&impl->info, static_cast<float>(pixelSize));
    // Index 0 means the font lacks the code point. The empty result is cached as well, so the next
    // request skips the lookup.
    if (index != 0) {
        g.present = true;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&impl->info, index, &adv, &lsb);
        g.advance = adv * scale;
        int x0, y0, x1, y1;
        stbtt_GetGlyphBitmapBox(&impl->info, index, scale, scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        // A blank glyph such as a space keeps its advance but takes no atlas room and leaves the
        // version alone.
        if (w > 0 && h > 0) {
            glm::ivec2 at;
            if (!Place(w, h, at)) {
                // Full at the largest size: start the atlas over. Rare; glyphs are re-made as they are asked.
                Log::Warning("font atlas is full; starting it over");
                impl->glyphs.clear();
                std::fill(atlas.begin(), atlas.end(), 0);
                penX = penY = 1;
                shelfHeight = 0;
                if (!Place(w, h, at)) return missingGlyph;
            }
            stbtt_MakeGlyphBitmap(&impl->info, atlas.data() + static_cast<size_t>(at.y) * AtlasWidth + at.x, w, h,
                                  AtlasWidth, scale, scale, index);
            g.atlasMin = at;
            g.size = {static_cast<float>(w), static_cast<float>(h)};
            // The bitmap box has y down, so its bottom edge y1 is negated: y1 = 4 gives -4, a
            // glyph reaching 4 pixels below the baseline.
            g.offset = {static_cast<float>(x0), static_cast<float>(-y1)};
            ++version;
        }
    }
    return impl->glyphs.emplace(key, g).first->second;
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length: 0xE4 >> 4 is 0xE, so 3 bytes. A stray
        // continuation byte matches no case and gets 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc >> 6) != 0x2) {
                ok = false;
                break;
            }
            // Each continuation byte adds 6 bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Rejects values written in more bytes than they need. C0 80 decodes to 0, which is below
        // 0x80, and since only one byte is skipped, it gives two U+FFFD.
        const bool overlong = (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
        if (!ok || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

}  // namespace Engine
