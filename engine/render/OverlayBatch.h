#pragma once
// Screen-space 2D drawing on top of the 3D image: coloured rectangles, text, images and raw textured
// triangles (the UI draw list). Pixels with the origin at the top-left corner and y down. Filled during
// the frame, drawn by the renderer after the cameras in the order added, then cleared.
#include "engine/core/MathUtil.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Font;  // engine/ui
struct UiDrawList;

// Where a run of triangles takes its texels from.
struct OverlayTexture {
    enum class Kind : uint8_t { White, Alpha8, Rgba8, Native, Asset, RenderTarget };
    Kind kind = Kind::White;
    uint64_t key = 0;      // identifies a CPU texture across frames (Alpha8 / Rgba8)
    uint64_t version = 0;  // re-uploaded whenever this changes
    const uint8_t* pixels =
        nullptr;  // width * height (Alpha8) or * 4 (Rgba8) bytes, top row first; read during the draw
    int width = 0;
    int height = 0;
    uint32_t native = 0;  // a GL texture name of a render texture (bottom-up rows), Kind::Native
    std::string path;     // an image file under the asset folder (PNG), Kind::Asset
    // Kind::RenderTarget: `key` is a RenderTexture id, drawn as it was last rendered (white before).

    static OverlayTexture White() { return {}; }
    static OverlayTexture FontAtlas(const Font& font);
    static OverlayTexture AssetImage(std::string assetPath) {
        OverlayTexture t;
        t.kind = Kind::Asset;
        t.path = std::move(assetPath);
        return t;
    }
    static OverlayTexture NativeTexture(uint32_t handle) {
        OverlayTexture t;
        t.kind = Kind::Native;
        t.native = handle;
        return t;
    }
    bool SameAs(const OverlayTexture& o) const {
        return kind == o.kind && key == o.key && native == o.native && pixels == o.pixels && path == o.path;
    }
};

struct OverlayVertex {
    Vec2 position{0.0f};  // pixels, top-left origin
    Vec2 uv{0.0f};        // texture coordinates, v down (row 0 at v = 0)
    Vec4 color{1.0f};
};

struct OverlayCommand {
    OverlayTexture texture;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;  // triangles: a multiple of 3
    bool texelUv = false;      // uv in texels, divided by the texture size when drawn (the font atlas grows)
    bool clip = false;
    Vec4 clipRect{0.0f};  // x, y, width, height in pixels, top-left origin
};

class OverlayBatch {
public:
    void Clear();
    void AddRect(const Vec2& topLeft, const Vec2& size, const Vec4& color);
    void AddRectOutline(const Vec2& topLeft, const Vec2& size, float thickness, const Vec4& color);
    // Text in the UI's font, one line per '\n'. Returns the text box size; nothing is drawn (size 0)
    // without a font.
    Vec2 AddText(Font* font, std::string_view utf8, const Vec2& topLeft, float pixelSize, const Vec4& color);
    // The UI's draw list (y-up pixels) on a screen of that height. Build the list just before adding it:
    // its glyph coordinates hold for the font atlas as it was then.
    void AddUiDrawList(const UiDrawList& list, const Font& font, float screenHeight);
    // An image or render texture in a rectangle; uv0/uv1 pick the part shown (v down).
    void AddImage(const OverlayTexture& texture, const Vec2& topLeft, const Vec2& size, const Vec4& tint = Vec4(1.0f),
                  const Vec2& uv0 = Vec2(0.0f), const Vec2& uv1 = Vec2(1.0f));
    // Raw triangles (count a multiple of 3; extra vertices dropped).
    void AddTriangles(const OverlayTexture& texture, const OverlayVertex* vertices, size_t count);
    // Later additions are clipped to this rectangle until PopClip.
    void PushClip(const Vec4& rect);
    void PopClip();

    const std::vector<OverlayVertex>& Vertices() const { return vertices; }
    const std::vector<OverlayCommand>& Commands() const { return commands; }
    bool Empty() const { return commands.empty(); }

private:
    OverlayCommand& CommandFor(const OverlayTexture& texture, bool texelUv = false);
    void Quad(const Vec2& p0, const Vec2& p1, const Vec2& uv0, const Vec2& uv1, const Vec4& color);

    std::vector<OverlayVertex> vertices;
    std::vector<OverlayCommand> commands;
    std::vector<Vec4> clipStack;
};

}  // namespace Engine
