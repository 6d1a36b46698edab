#pragma once
// A TrueType font (TTF, or the first face of a TTC) rasterised on demand into one 8-bit alpha atlas, so
// any Latin or Chinese text can be drawn without baking a character set ahead. Glyphs are keyed by code
// point and pixel size; the atlas is cleared and refilled if it ever runs out of room.
#include "engine/core/MathUtil.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

// Decodes UTF-8; malformed bytes become U+FFFD instead of stopping the text.
std::vector<char32_t> DecodeUtf8(std::string_view text);

struct GlyphQuad {
    Vec2 p0{0.0f}, p1{0.0f};    // pixels, top-left and bottom-right (y down)
    Vec2 uv0{0.0f}, uv1{0.0f};  // atlas coordinates 0..1
};

class Font {
public:
    ~Font();
    // nullptr (logged) when the file is missing or not a font.
    static std::unique_ptr<Font> Load(const std::string& path, int faceIndex = 0);
    // The game's font (covers Latin and Chinese): assets/fonts if shipped there, else the system's
    // WenQuanYi Micro Hei.
    static std::string DefaultPath();
    // One shared default font per process, loaded on first use; nullptr (logged once) if none loads.
    static Font* Default();

    float Ascent(float pixelSize) const;      // pixels above the baseline
    float LineHeight(float pixelSize) const;  // baseline to baseline
    // Lays out one or more lines ('\n') starting with the top of the first line at origin (y down).
    // Appends a quad per visible glyph and returns the size of the text box.
    Vec2 Layout(std::string_view utf8, float pixelSize, const Vec2& origin, std::vector<GlyphQuad>& out);
    Vec2 Measure(std::string_view utf8, float pixelSize);

    int AtlasSize() const { return atlasSize; }
    const std::vector<uint8_t>& AtlasPixels() const { return atlas; }  // AtlasSize()^2 bytes of alpha
    uint64_t AtlasVersion() const { return atlasVersion; }              // changes whenever pixels change
    uint64_t Id() const { return id; }

private:
    Font() = default;
    struct Glyph {
        Vec2 offset{0.0f};  // from the pen position on the baseline to the bitmap's top-left
        Vec2 size{0.0f};
        Vec2 uv0{0.0f}, uv1{0.0f};
        float advance = 0.0f;
    };
    const Glyph& GetGlyph(char32_t cp, int pixelSize);
    bool Pack(int w, int h, int& x, int& y);
    void ResetAtlas();

    struct Impl;
    std::unique_ptr<Impl> impl;
    std::vector<uint8_t> data;
    int atlasSize = 2048;
    std::vector<uint8_t> atlas;
    uint64_t atlasVersion = 1;
    uint64_t id = 0;
    int shelfX = 1, shelfY = 1, shelfH = 0;
    std::unordered_map<uint64_t, Glyph> glyphs;
};

}  // namespace Engine
