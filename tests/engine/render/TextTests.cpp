/*
 * Checks how overlay drawing is recorded, by reading back the commands and vertices instead of
 * rendering them. Rectangles, images, text and UI quads go into one vertex list, and a command
 * covers a run that shares texture and clip. Text goes through the default font and its glyph
 * atlas, so that font must load. Positions count down from the top, which means UI quads are
 * flipped on the way in.
 */
#include "engine/render/OverlayBatch.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(OverlayBatch, MergesRunsOfTheSameTextureAndClip) {
    OverlayBatch b;
    b.AddRect(Vec2(0), Vec2(10), Vec4(1));
    b.AddRect(Vec2(20), Vec2(10), Vec4(1));
    ASSERT_EQ(b.Commands().size(), 1u);
    // A rectangle is two triangles, 6 vertices, so two of them make 12.
    EXPECT_EQ(b.Commands()[0].vertexCount, 12u);
    b.PushClip(Vec4(0, 0, 5, 5));
    b.AddRect(Vec2(0), Vec2(10), Vec4(1));
    b.PopClip();
    b.AddImage(OverlayTexture::NativeTexture(7), Vec2(0), Vec2(4));
    b.AddRect(Vec2(0), Vec2(1), Vec4(1));
    // The commands are the first two rectangles, the clipped one, the image and the last
    // rectangle. The last is white and unclipped like the first, but cannot join it without
    // changing the drawing order.
    ASSERT_EQ(b.Commands().size(), 4u);
    EXPECT_TRUE(b.Commands()[1].clip);
    EXPECT_EQ(b.Commands()[2].texture.native, 7u);
    OverlayVertex tri[4];
    b.AddTriangles(OverlayTexture::White(), tri, 4);
    // The triangle joins the last rectangle's command; of its four vertices, three form a triangle
    // and the fourth is left over.
    EXPECT_EQ(b.Commands().back().vertexCount, 6u + 3u) << "a partial triangle is dropped";
    EXPECT_EQ(b.AddText(nullptr, "x", Vec2(0), 12.0f, Vec4(1)), Vec2(0.0f));
    b.Clear();
    EXPECT_TRUE(b.Empty());
}

TEST(OverlayBatch, TextInTheUiFontLaysOutLinesDownwardsInAtlasTexels) {
    Font& font = Font::Default();
    ASSERT_TRUE(font.Loaded());
    OverlayBatch b;
    Vec2 size = b.AddText(&font, "小城 ok\n第二行", Vec2(100, 50), 24.0f, Vec4(1));
    ASSERT_EQ(b.Commands().size(), 1u);
    const OverlayCommand& c = b.Commands()[0];
    EXPECT_TRUE(c.texelUv);
    EXPECT_EQ(c.texture.kind, OverlayTexture::Kind::Alpha8);
    EXPECT_EQ(c.texture.version, font.Version()) << "the atlas as it is after baking these glyphs";
    EXPECT_EQ(c.vertexCount, 7u * 6u) << "the space and the line break draw nothing";
    EXPECT_NEAR(size.y, 2.0f * font.LineHeight(24), 0.5f);
    const auto& v = b.Vertices();
    float firstLineBottom = 0.0f, secondLineTop = 1e9f;
    for (size_t q = 0; q < 7; ++q) {
        // Each glyph takes 6 vertices, with the top-left corner at offset 0 and the bottom-right
        // at offset 2.
        const OverlayVertex& topLeft = v[q * 6];
        const OverlayVertex& bottomRight = v[q * 6 + 2];
        EXPECT_GE(topLeft.position.x, 98.0f);
        EXPECT_GE(topLeft.position.y, 50.0f);
        EXPECT_GT(bottomRight.position.y, topLeft.position.y) << "y grows down";
        EXPECT_GT(bottomRight.uv.x, topLeft.uv.x);
        EXPECT_GT(bottomRight.uv.x, 1.0f) << "texel coordinates";
        // Glyphs 0 to 3 are on the first line and 4 to 6 on the second.
        if (q < 4) firstLineBottom = std::max(firstLineBottom, bottomRight.position.y);
        else secondLineTop = std::min(secondLineTop, topLeft.position.y);
    }
    EXPECT_GT(secondLineTop, firstLineBottom - 4.0f);
}

TEST(OverlayBatch, UiDrawListIsFlippedToTopDownPixelsWithItsTextures) {
    UiDrawList list;
    UiQuad white;
    white.corners = {Vec2(10, 20), Vec2(30, 20), Vec2(30, 40), Vec2(10, 40)};  // y up
    list.quads.push_back(white);
    UiQuad sprite = white;
    sprite.texture = list.TextureIndex("ui/icon.png");
    list.quads.push_back(sprite);
    // The three quads share the same corners, so only their textures can split them into commands.
    UiQuad glyph = white;
    glyph.texture = UiDrawList::FontAtlasTexture;
    list.quads.push_back(glyph);
    OverlayBatch b;
    b.AddUiDrawList(list, Font::Default(), 100.0f);
    ASSERT_EQ(b.Commands().size(), 3u);
    EXPECT_EQ(b.Commands()[0].texture.kind, OverlayTexture::Kind::White);
    EXPECT_EQ(b.Commands()[1].texture.kind, OverlayTexture::Kind::Asset);
    EXPECT_EQ(b.Commands()[1].texture.path, "ui/icon.png");
    EXPECT_EQ(b.Commands()[2].texture.kind, OverlayTexture::Kind::Alpha8);
    EXPECT_FALSE(b.Commands()[2].texelUv) << "the UI hands normalised atlas coordinates";
    // The flip is height minus y: 100 - 20 = 80 here, and 100 - 40 = 60 for the opposite corner.
    EXPECT_EQ(b.Vertices()[0].position, Vec2(10, 80)) << "lower-left corner, 20 px up from the bottom of 100";
    EXPECT_EQ(b.Vertices()[2].position, Vec2(30, 60));
}
