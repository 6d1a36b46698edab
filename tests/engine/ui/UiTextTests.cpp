/*
 * Checks text from UTF-8 input to glyph quads, using the shared default font. Layout returns
 * glyphs, line count, size and a list of code points the font lacks, and the tests read that list
 * instead of looking at pictures. A text file provides real strings for the coverage check, and
 * the label test follows the glyphs on into the draw list and the font atlas.
 */
#include "UiFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace Engine {
namespace {

// Reads one text per line, skipping blank lines and those starting with a hash. A file that cannot
// be opened gives an empty list, which the caller has to catch.
std::vector<std::string> ChineseTexts() {
    // Without the variable the path is relative to the working directory.
    const char* root = std::getenv("SC_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/tests/engine/ui/chinese_texts.txt");
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::string text;
        for (size_t i = 0; i < line.size(); ++i) {
            // Turns a written backslash and n into a real line break, so a text with several lines
            // fits on one line of the file. The length check keeps a backslash at the very end as
            // it is, and other escapes stay as two characters.
            if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
                text += '\n';
                ++i;
            } else {
                text += line[i];
            }
        }
        out.push_back(text);
    }
    return out;
}

TEST(GameFont, EveryChineseTextLaysOutWithoutAMissingGlyph) {
    Font& font = Font::Default();
    ASSERT_TRUE(font.Loaded()) << font.Path();
    const auto texts = ChineseTexts();
    // Without this minimum a file that is absent or cut short would let the loop below pass with
    // little or nothing checked.
    ASSERT_GT(texts.size(), 40u);
    for (const std::string& text : texts) {
        const TextLayoutResult r = LayoutText(font, text, {24.0f, 1.0f, TextAlignment::UpperLeft, false, 1.0f},
                                              {0.0f, 0.0f}, {800.0f, 200.0f});
        EXPECT_TRUE(r.missing.empty()) << text << ": " << r.missing.size() << " missing, first U+" << std::hex
                                       << (r.missing.empty() ? 0u : static_cast<unsigned>(r.missing[0]));
        EXPECT_FALSE(r.glyphs.empty()) << text;
    }
}

TEST(GameFont, ACodePointOutsideTheFontIsReportedMissing) {
    Font& font = Font::Default();
    ASSERT_TRUE(font.Loaded());
    // The literal is split because a hex escape takes in as many hex digits as follow, and b is
    // one. The card is four bytes but one code point, so it counts as one missing glyph.
    const TextLayoutResult r = LayoutText(font,
                                          "a\xF0\x9F\x82\xA1"
                                          "b",
                                          {}, {0, 0}, {100, 100});  // a playing card
    EXPECT_EQ(r.missing.size(), 1u);
    // A lead byte without its continuation is laid out as the replacement character, so the result
    // depends on whether the font has that glyph.
    const TextLayoutResult bad = LayoutText(font, "\xC3", {}, {0, 0}, {100, 100});  // cut-off UTF-8
    EXPECT_EQ(bad.missing.size(), font.HasGlyph(U'\uFFFD') ? 0u : 1u);
}

TEST(GameFont, AnUnreadableFontLogsAndLaysOutAsMissing) {
    LogCapture log;
    // A separate font object keeps the failed load away from the default font shared by the other
    // tests.
    Font font;
    EXPECT_FALSE(font.Load("/nonexistent/font.ttf"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(LayoutText(font, "OK", {}, {0, 0}, {100, 100}).missing.size(), 2u);
}

TEST(TextLayoutTest, AlignmentLinesAndWrapping) {
    Font& font = Font::Default();
    ASSERT_TRUE(font.Loaded());
    const glm::vec2 lo(0, 0), hi(400, 100);
    TextStyle style{20.0f, 1.0f, TextAlignment::UpperLeft, false, 1.0f};
    const auto left = LayoutText(font, "N0", style, lo, hi);
    style.alignment = TextAlignment::MiddleRight;
    const auto right = LayoutText(font, "N0", style, lo, hi);
    ASSERT_EQ(left.glyphs.size(), 2u);
    ASSERT_EQ(right.glyphs.size(), 2u);
    // The tolerance leaves room for the gap between the pen position and the visible edge of a
    // glyph.
    EXPECT_NEAR(left.glyphs[0].min.x, 0.0f, 3.0f);
    EXPECT_NEAR(right.glyphs[1].max.x, 400.0f, 3.0f);
    EXPECT_GT(left.glyphs[0].min.y, right.glyphs[0].min.y) << "upper sits above middle";

    // Wrapping is still off here, so the second line comes from the line break alone.
    EXPECT_EQ(LayoutText(font, "您的金币不足\n是否需要获得额外奖励", style, lo, hi).lines, 2);
    style.wrap = true;
    // There are no spaces to break at, so this passes only if lines can also break between Chinese
    // characters. The English text below covers breaking with spaces.
    const auto wrapped = LayoutText(font, "是否观看广告获得1000金币", style, lo, {100, 100});
    EXPECT_GT(wrapped.lines, 1);
    EXPECT_LE(wrapped.size.x, 100.0f);
    const auto words = LayoutText(font, "Many Cars & Humans (HIGH)", style, lo, {120, 100});
    EXPECT_GT(words.lines, 1);
    EXPECT_LE(words.size.x, 120.0f);
}

TEST(LabelDrawing, GlyphQuadsReferenceTheAtlasAndMarkupStaysText) {
    UiFixture f;
    GameObject& o = f.Child("Score");
    f.Box(o, {0, 0}, {400, 50});
    auto& label = o.AddComponent<Label>();
    label.text = "<b>12,500</b>";
    f.world.FlushCreations();
    const UiDrawList list = f.ui.BuildDrawList();
    // The opening tag has 3 characters, the number 6 and the closing tag 4, which makes 13.
    EXPECT_EQ(list.quads.size(), 13u) << "every character of the tags is drawn as text";
    EXPECT_EQ(list.missingGlyphs, 0);
    for (const UiQuad& q : list.quads) {
        EXPECT_EQ(q.texture, UiDrawList::FontAtlasTexture);
        for (glm::vec2 uv : q.uv) {
            EXPECT_GE(uv.x, 0.0f);
            EXPECT_LE(uv.x, 1.0f);
            EXPECT_GE(uv.y, 0.0f);
            EXPECT_LE(uv.y, 1.0f);
        }
    }
    EXPECT_EQ(list.fontAtlasVersion, Font::Default().Version());
    // The atlas texels under a glyph hold coverage.
    const UiQuad& q = list.quads[3];
    const Font& font = Font::Default();
    // Index 3 is the first digit, after the three characters of the opening tag. The column
    // through its middle is scanned from the upper edge down, since the atlas's v grows downwards
    // and corner 2 therefore has the smaller value.
    const int x = static_cast<int>((q.uv[0].x + q.uv[2].x) * 0.5f * Font::AtlasWidth);
    int inked = 0;
    for (int y = static_cast<int>(q.uv[2].y * font.AtlasHeight()); y < static_cast<int>(q.uv[0].y * font.AtlasHeight());
         ++y)
        inked += font.AtlasPixels()[static_cast<size_t>(y) * Font::AtlasWidth + x] > 0;
    EXPECT_GT(inked, 0);
}

}  // namespace
}  // namespace Engine
