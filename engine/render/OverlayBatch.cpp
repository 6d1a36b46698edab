/*
 * Collects one frame's 2D drawing as a flat vertex list plus commands, each covering a run of
 * vertices with one texture and clip state. The Add methods get a command from CommandFor and then
 * append vertices, so runs stay contiguous and neighbouring additions with equal state share a
 * command. The top of the clip stack is copied into a command when it is made, so PushClip and
 * PopClip affect later additions only. Nothing here touches the GPU; the renderer reads both lists
 * and then calls Clear.
 */
#include "engine/render/OverlayBatch.h"

#include "engine/render/RenderTexture.h"

#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>

namespace Engine {

OverlayTexture OverlayTexture::FontAtlas(const Font& font) {
    OverlayTexture t;
    t.kind = Kind::Alpha8;
    // Mixing in the address gives two live fonts different keys, and gives one font the same key
    // every frame.
    t.key = 0x466F6E7400000000ull ^ reinterpret_cast<uintptr_t>(&font);
    t.version = font.Version();
    t.pixels = font.AtlasPixels().data();
    t.width = Font::AtlasWidth;
    t.height = font.AtlasHeight();
    return t;
}

void OverlayBatch::Clear() {
    vertices.clear();
    commands.clear();
    clipStack.clear();
}

// The returned reference points into commands, so it holds only until the next command is added.
// Only the last command is tried for merging: joining an earlier one would change the drawing
// order and break its contiguous vertex run.
OverlayCommand& OverlayBatch::CommandFor(const OverlayTexture& texture, bool texelUv) {
    bool clip = !clipStack.empty();
    Vec4 rect = clip ? clipStack.back() : Vec4(0.0f);
    if (!commands.empty()) {
        OverlayCommand& last = commands.back();
        if (last.texture.SameAs(texture) && last.texelUv == texelUv && last.clip == clip &&
            (!clip || last.clipRect == rect)) {
            // A glyph baked since may have changed and grown the atlas: draw with its latest state.
            last.texture.version = texture.version;
            last.texture.height = texture.height;
            return last;
        }
    }
    OverlayCommand c;
    c.texture = texture;
    c.firstVertex = static_cast<uint32_t>(vertices.size());
    c.clip = clip;
    c.clipRect = rect;
    c.texelUv = texelUv;
    commands.push_back(c);
    return commands.back();
}

void OverlayBatch::Quad(const Vec2& p0, const Vec2& p1, const Vec2& uv0, const Vec2& uv1, const Vec4& color) {
    OverlayVertex a{p0, uv0, color}, b{{p1.x, p0.y}, {uv1.x, uv0.y}, color}, c{p1, uv1, color},
        d{{p0.x, p1.y}, {uv0.x, uv1.y}, color};
    // Two triangles sharing the diagonal from a to c. The count goes to the last command, so
    // CommandFor must have run just before.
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
    // The side bars leave out the corners that the top and bottom bars cover, so a translucent
    // colour is not blended twice there. With s.y = 20 and t = 2 they are 16 high.
    AddRect({p.x, p.y + t}, {t, s.y - 2 * t}, color);
    AddRect({p.x + s.x - t, p.y + t}, {t, s.y - 2 * t}, color);
}

Vec2 OverlayBatch::AddText(Font* font, std::string_view utf8, const Vec2& topLeft, float pixelSize, const Vec4& color) {
    if (!font || !font->Loaded()) return Vec2(0.0f);
    int px = Font::QuantizeSize(pixelSize);
    float lineH = font->LineHeight(px);
    float ascent = font->Ascent(px);
    struct Placed {
        Vec2 p0, p1, t0, t1;
    };
    std::vector<Placed> placed;
    Vec2 pen(topLeft.x, topLeft.y + ascent);
    float width = 0.0f;
    int lines = 1;
    for (char32_t cp : DecodeUtf8(utf8)) {
        if (cp == U'\n') {
            width = std::max(width, pen.x - topLeft.x);
            pen = Vec2(topLeft.x, pen.y + lineH);
            ++lines;
            continue;
        }
        const Glyph& g = font->GetGlyph(cp, px);
        if (!g.present) continue;
        // A glyph with no area draws nothing but still moves the pen on.
        if (g.size.x > 0.0f && g.size.y > 0.0f) {
            // The glyph's offset is its lower-left corner above the baseline (y up); we draw y down.
            Vec2 p0(std::round(pen.x + g.offset.x), std::round(pen.y - g.offset.y - g.size.y));
            Vec2 t0(g.atlasMin);
            placed.push_back({p0, p0 + g.size, t0, t0 + g.size});
        }
        pen.x += g.advance;
    }
    // The last line has no newline after it, so its width is counted here.
    width = std::max(width, pen.x - topLeft.x);
    // Take the atlas after every glyph of the text exists (baking may have grown it).
    CommandFor(OverlayTexture::FontAtlas(*font), true);
    for (const auto& q : placed) Quad(q.p0, q.p1, q.t0, q.t1, color);
    return {width, lineH * static_cast<float>(lines)};
}

void OverlayBatch::AddUiDrawList(const UiDrawList& list, const Font& font, float screenHeight) {
    for (const UiQuad& q : list.quads) {
        OverlayTexture tex;
        if (q.texture == UiDrawList::FontAtlasTexture) tex = OverlayTexture::FontAtlas(font);
        else if (q.texture != UiDrawList::WhiteTexture && q.texture < list.textures.size() &&
                 !list.textures[q.texture].empty()) {
            const std::string& path = list.textures[q.texture];
            if (auto id = RenderTexture::IdFromSpritePath(path)) {
                tex.kind = OverlayTexture::Kind::RenderTarget;
                tex.key = *id;
            } else {
                tex = OverlayTexture::AssetImage(path);
            }
        }
        OverlayVertex v[4];
        // The list is y up and the batch y down: on a screen 600 high, a corner at y 590 lands at
        // 10.
        for (int i = 0; i < 4; ++i) v[i] = {Vec2(q.corners[i].x, screenHeight - q.corners[i].y), q.uv[i], q.color};
        OverlayVertex tri[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
        AddTriangles(tex, tri, 6);
    }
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
    // A pop without a matching push does nothing.
    if (!clipStack.empty()) clipStack.pop_back();
}

}  // namespace Engine
