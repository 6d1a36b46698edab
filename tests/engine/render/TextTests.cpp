#include "engine/render/Font.h"
#include "engine/render/OverlayBatch.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Utf8, DecodesChineseAndReplacesMalformedBytes) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<char32_t> expect;
    };
    const Case cases[] = {
        {"ascii", "Ab", {U'A', U'b'}},
        {"chinese", "任务", {U'任', U'务'}},
        {"four-byte", "\xF0\x9F\x98\x80", {0x1F600}},
        {"lone continuation", "\x80" "a", {0xFFFD, U'a'}},
        {"truncated at the end", "a\xE4\xBB", {U'a', 0xFFFD, 0xFFFD}},
        {"bad continuation", "\xE4(a", {0xFFFD, U'(', U'a'}},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.expect) << c.name;
}

TEST(Font, LaysOutChineseGlyphsIntoTheAtlas) {
    Font* font = Font::Default();
    ASSERT_NE(font, nullptr) << Font::DefaultPath();
    uint64_t before = font->AtlasVersion();
    std::vector<GlyphQuad> quads;
    Vec2 size = font->Layout("小城 ok\n第二行", 24.0f, Vec2(100, 50), quads);
    EXPECT_EQ(quads.size(), 7u) << "the space and newline draw nothing";
    EXPECT_GT(font->AtlasVersion(), before);
    EXPECT_NEAR(size.y, 2 * font->LineHeight(24.0f), 0.5f);
    for (const auto& q : quads) {
        EXPECT_GE(q.p0.x, 100.0f - 2.0f);
        EXPECT_GE(q.p0.y, 50.0f);
        EXPECT_GT(q.p1.x, q.p0.x);
        EXPECT_GT(q.uv1.x, q.uv0.x);
    }
    // The second line starts below the first one.
    EXPECT_GT(quads[4].p0.y, quads[0].p1.y - 2.0f);
    // Baked glyph pixels are not blank.
    const auto& px = font->AtlasPixels();
    int size0 = font->AtlasSize();
    int lit = 0;
    const GlyphQuad& g = quads[0];
    for (int y = static_cast<int>(g.uv0.y * size0); y < static_cast<int>(g.uv1.y * size0); ++y)
        for (int x = static_cast<int>(g.uv0.x * size0); x < static_cast<int>(g.uv1.x * size0); ++x)
            if (px[static_cast<size_t>(y) * static_cast<size_t>(size0) + static_cast<size_t>(x)] > 128) ++lit;
    EXPECT_GT(lit, 10);
    uint64_t after = font->AtlasVersion();
    quads.clear();
    font->Layout("小城", 24.0f, Vec2(0.0f), quads);
    EXPECT_EQ(font->AtlasVersion(), after) << "cached glyphs are not baked again";
}

TEST(Font, MissingFileIsLoggedAndGivesNone) {
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
}

TEST(OverlayBatch, MergesRunsOfTheSameTextureAndClip) {
    OverlayBatch b;
    b.AddRect(Vec2(0), Vec2(10), Vec4(1));
    b.AddRect(Vec2(20), Vec2(10), Vec4(1));
    ASSERT_EQ(b.Commands().size(), 1u);
    EXPECT_EQ(b.Commands()[0].vertexCount, 12u);
    b.PushClip(Vec4(0, 0, 5, 5));
    b.AddRect(Vec2(0), Vec2(10), Vec4(1));
    b.PopClip();
    b.AddImage(OverlayTexture::NativeTexture(7), Vec2(0), Vec2(4));
    b.AddRect(Vec2(0), Vec2(1), Vec4(1));
    ASSERT_EQ(b.Commands().size(), 4u);
    EXPECT_TRUE(b.Commands()[1].clip);
    EXPECT_EQ(b.Commands()[2].texture.native, 7u);
    OverlayVertex tri[4];
    b.AddTriangles(OverlayTexture::White(), tri, 4);
    EXPECT_EQ(b.Commands().back().vertexCount, 6u + 3u) << "a partial triangle is dropped";
    EXPECT_EQ(b.AddText(nullptr, "x", Vec2(0), 12.0f, Vec4(1)), Vec2(0.0f));
    b.Clear();
    EXPECT_TRUE(b.Empty());
}
