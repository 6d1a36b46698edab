#include "engine/render/OverlayBatch.h"

#include "engine/render/Font.h"

namespace Engine {

OverlayTexture OverlayTexture::FontAtlas(const Font& font) {
    OverlayTexture t;
    t.kind = Kind::Alpha8;
    t.key = 0x466F6E7400000000ull ^ font.Id();
    t.version = font.AtlasVersion();
    t.pixels = font.AtlasPixels().data();
    t.width = font.AtlasSize();
    t.height = font.AtlasSize();
    return t;
}

void OverlayBatch::Clear() {
    vertices.clear();
    commands.clear();
    clipStack.clear();
}

OverlayCommand& OverlayBatch::CommandFor(const OverlayTexture& texture) {
    bool clip = !clipStack.empty();
    Vec4 rect = clip ? clipStack.back() : Vec4(0.0f);
    if (!commands.empty()) {
        OverlayCommand& last = commands.back();
        if (last.texture.SameAs(texture) && last.clip == clip && (!clip || last.clipRect == rect)) {
            last.texture.version = texture.version;  // a glyph baked while laying out this text
            return last;
        }
    }
    OverlayCommand c;
    c.texture = texture;
    c.firstVertex = static_cast<uint32_t>(vertices.size());
    c.clip = clip;
    c.clipRect = rect;
    commands.push_back(c);
    return commands.back();
}

void OverlayBatch::Quad(const Vec2& p0, const Vec2& p1, const Vec2& uv0, const Vec2& uv1, const Vec4& color) {
    OverlayVertex a{p0, uv0, color}, b{{p1.x, p0.y}, {uv1.x, uv0.y}, color}, c{p1, uv1, color},
        d{{p0.x, p1.y}, {uv0.x, uv1.y}, color};
    vertices.insert(vertices.end(), {a, b, c, a, c, d});
    commands.back().vertexCount += 6;
}

void OverlayBatch::AddRect(const Vec2& topLeft, const Vec2& size, const Vec4& color) {
    CommandFor(OverlayTexture::White());
    Quad(topLeft, topLeft + size, Vec2(0.0f), Vec2(1.0f), color);
}

void OverlayBatch::AddRectOutline(const Vec2& p, const Vec2& s, float t, const Vec4& color) {
    AddRect(p, {s.x, t}, color);
    AddRect({p.x, p.y + s.y - t}, {s.x, t}, color);
    AddRect({p.x, p.y + t}, {t, s.y - 2 * t}, color);
    AddRect({p.x + s.x - t, p.y + t}, {t, s.y - 2 * t}, color);
}

Vec2 OverlayBatch::AddText(Font* font, std::string_view utf8, const Vec2& topLeft, float pixelSize, const Vec4& color) {
    if (!font) return Vec2(0.0f);
    std::vector<GlyphQuad> quads;
    Vec2 size = font->Layout(utf8, pixelSize, topLeft, quads);
    // Laying out may have reset a full atlas: take the texture after it.
    CommandFor(OverlayTexture::FontAtlas(*font));
    for (const auto& q : quads) Quad(q.p0, q.p1, q.uv0, q.uv1, color);
    return size;
}

void OverlayBatch::AddImage(const OverlayTexture& texture, const Vec2& topLeft, const Vec2& size, const Vec4& tint,
                            const Vec2& uv0, const Vec2& uv1) {
    CommandFor(texture);
    Quad(topLeft, topLeft + size, uv0, uv1, tint);
}

void OverlayBatch::AddTriangles(const OverlayTexture& texture, const OverlayVertex* v, size_t count) {
    count -= count % 3;
    if (!v || count == 0) return;
    OverlayCommand& c = CommandFor(texture);
    vertices.insert(vertices.end(), v, v + count);
    c.vertexCount += static_cast<uint32_t>(count);
}

void OverlayBatch::PushClip(const Vec4& rect) { clipStack.push_back(rect); }

void OverlayBatch::PopClip() {
    if (!clipStack.empty()) clipStack.pop_back();
}

}  // namespace Engine
