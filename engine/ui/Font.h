#pragma once
// One TrueType font and the glyph atlas it rasterises into on demand. The atlas is a single-channel
// (coverage) image that grows in height when full; the renderer re-uploads it whenever Version() changed.
// Glyph boxes are kept in atlas pixels so that they stay valid when the atlas grows.
#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct Glyph {
    bool present = false;    // false: the font has no glyph for the code point (drawn as nothing)
    float advance = 0.0f;    // pixels to the next pen position
    glm::vec2 offset{0.0f};  // lower-left corner of the bitmap relative to the pen on the baseline (y up)
    glm::vec2 size{0.0f};    // bitmap size in pixels
    glm::ivec2 atlasMin{0};  // top-left texel of the bitmap in the atlas (atlas rows go down)
};

class Font {
public:
    static constexpr const char* DefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    static constexpr int AtlasWidth = 1024;
    static constexpr int MaxAtlasHeight = 4096;
    static constexpr int MinPixelSize = 4;
    static constexpr int MaxPixelSize = 160;

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The game's font, loaded on first use from DefaultPath (or SC_FONT_PATH); an unreadable font is
    // logged once and lays out as missing glyphs.
    static Font& Default();

    bool Load(const std::string& path, int faceIndex = 0);
    bool Loaded() const;
    const std::string& Path() const { return path; }

    bool HasGlyph(char32_t codepoint) const;
    // Rasterises on first request. Sizes are whole pixels in [MinPixelSize, MaxPixelSize].
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    float Ascent(int pixelSize) const;   // pixels above the baseline
    float Descent(int pixelSize) const;  // pixels below the baseline (positive)
    float LineHeight(int pixelSize) const;
    static int QuantizeSize(float pixels);

    const std::vector<uint8_t>& AtlasPixels() const { return atlas; }
    int AtlasHeight() const { return atlasHeight; }
    uint64_t Version() const { return version; }
    size_t GlyphCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    std::string path;
    std::vector<uint8_t> atlas;
    int atlasHeight = 256;
    uint64_t version = 1;
    // shelf packer
    int penX = 1, penY = 1, shelfHeight = 0;
    bool Place(int w, int h, glm::ivec2& at);
};

// Decodes UTF-8; a malformed sequence gives U+FFFD and resynchronises at the next byte.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace Engine
