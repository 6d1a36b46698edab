/*
 * Checks how rectangles turn into boxes and how boxes turn into quads. Layout tests go from
 * anchors, pivot, offset and size to a box in canvas units, then through the canvas scale to
 * pixels on the screen. Drawing tests build the draw list and look at order, colour, fill,
 * rotation and clipping, and hit tests must agree with the clipping. Coordinates grow upwards from
 * the lower-left corner, and corners run from lower-left to lower-right to upper-right.
 */
#include "UiFixture.h"

#include "engine/ui/Graphics.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// The box is the area between the anchors, enlarged by the size and placed by the pivot. For the
// corner pivot, the anchor at (200, 100) moved by (-5, -5) puts the upper-right corner at (195,
// 95), and a size of 20 by 10 puts the lower-left at (175, 85). When stretched, the size is added
// to the parent's, so 200 - 20 leaves a width of 180 centred on 100, from 10 to 190.
TEST(UiRectLayout, AnchorsPivotSizeAndInsets) {
    const UiBox parent{{0.0f, 0.0f}, {200.0f, 100.0f}};
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        UiBox expected;
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 10}, {{90, 45}, {110, 55}}},
        {"corner pivot", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {20, 10}, {{175, 85}, {195, 95}}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {{10, 5}, {190, 95}}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 4}, {0, 30}, {{0, 4}, {200, 34}}},
    };
    for (const Case& c : cases) {
        World world;
        GameObject& o = world.CreateObject("r");
        UiRect& r = o.AddComponent<UiRect>();
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.anchoredPosition = c.position;
        r.sizeDelta = c.size;
        // The parent box is passed in, so this needs neither a canvas nor a screen size.
        const UiBox b = r.Compute(parent);
        EXPECT_EQ(b.min, c.expected.min) << c.what;
        EXPECT_EQ(b.max, c.expected.max) << c.what;
    }
}

TEST(UiRectLayout, SettingInsetsAndWidthKeepsTheOtherEdge) {
    UiFixture f;
    GameObject& panel = f.Child("panel");
    UiRect& r = panel.AddComponent<UiRect>();
    // The first pair insets the lower-left corner and the second the upper-right, so in the 1280
    // by 720 canvas the upper corner is 1280 - 30 = 1250 and 720 - 40 = 680.
    r.Stretch({20.0f, 10.0f}, {30.0f, 40.0f});
    UiBox b = r.LocalBox();
    EXPECT_EQ(b.min, glm::vec2(20.0f, 10.0f));
    EXPECT_EQ(b.max, glm::vec2(1250.0f, 680.0f));
    r.SetOffsetMin({0.0f, 0.0f});
    b = r.LocalBox();
    EXPECT_EQ(b.min, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(b.max, glm::vec2(1250.0f, 680.0f)) << "the upper-right corner stays";
    GameObject& bar = f.Child("bar", &panel);
    UiRect& br = f.Box(bar, {0, 0}, {10, 10});
    // After the offset change the panel is 1250 wide, and 0.7 of that is 875. The width can be
    // read straight after the change, with no tick in between.
    br.SetWidth(0.7f * r.Width());
    EXPECT_FLOAT_EQ(br.Width(), 875.0f);
}

// A rectangle's own width, in canvas units, has to match the pixel corners from the screen layout
// even when the canvas sits below a plain object and another canvas lies in between. At scale 2
// the canvas is 1280 units wide, the panel 1280 - 200 = 1080, and the bar, anchored across half of
// it, 540. On screen that is 1080 pixels, starting at 100 * 2 = 200.
TEST(UiRectLayout, OwnBoxAgreesWithTheScreenLayoutUnderAHolderAndANestedCanvas) {
    World world;
    UiSystem& ui = UiSystem::Of(world);
    ui.SetScreenSize({2560.0f, 1440.0f});  // scale 2
    GameObject& holder = world.CreateObject("Managers");
    GameObject& root = world.CreateObject("Canvas", &holder);
    root.AddComponent<Canvas>();
    GameObject& panel = world.CreateObject("Panel", &root);
    UiRect& pr = panel.AddComponent<UiRect>();
    pr.Stretch({100.0f, 0.0f}, {100.0f, 0.0f});
    GameObject& inner = world.CreateObject("Inner", &panel);
    inner.AddComponent<Canvas>();  // nested: fills its parent
    GameObject& bar = world.CreateObject("Bar", &inner);
    UiRect& br = bar.AddComponent<UiRect>();
    br.anchorMin = {0.0f, 0.0f};
    br.anchorMax = {0.5f, 0.0f};
    br.pivot = {0.0f, 0.0f};
    br.sizeDelta = {0.0f, 10.0f};
    world.FlushCreations();
    EXPECT_FLOAT_EQ(br.Width(), 540.0f);
    std::array<glm::vec2, 4> c;
    ASSERT_TRUE(ui.ScreenCorners(bar, c));
    EXPECT_FLOAT_EQ(c[1].x - c[0].x, 2.0f * br.Width());
    EXPECT_EQ(c[0], glm::vec2(200.0f, 0.0f));
}

// A match of 0 follows the width, 1 follows the height, and values between blend the two ratios
// geometrically. For 2560 by 720 the ratios are 2 and 1, so a match of 0.5 gives the square root
// of 2 and not 1.5.
TEST(CanvasScale, ScalesTheReferenceResolutionToTheScreen) {
    UiFixture f;
    struct Case {
        glm::vec2 screen;
        float match, expected;
    };
    for (const Case& c : {Case{{1280, 720}, 0.5f, 1.0f}, Case{{2560, 1440}, 0.5f, 2.0f}, Case{{2560, 720}, 0.0f, 2.0f},
                          Case{{2560, 720}, 1.0f, 1.0f}, Case{{2560, 720}, 0.5f, 1.41421356f}}) {
        f.canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(f.canvas.ScaleFactor(c.screen), c.expected, 1e-5f);
    }
    // A box in the top-right corner stays in the top-right corner of a larger screen.
    f.canvas.matchWidthOrHeight = 0.5f;
    GameObject& b = f.Child("b");
    UiRect& r = b.AddComponent<UiRect>();
    r.anchorMin = r.anchorMax = r.pivot = glm::vec2(1.0f);
    r.sizeDelta = {100, 50};
    f.ui.SetScreenSize({2560.0f, 1440.0f});
    std::array<glm::vec2, 4> corners;
    ASSERT_TRUE(f.ui.ScreenCorners(b, corners));
    EXPECT_EQ(corners[2], glm::vec2(2560.0f, 1440.0f));
    // At scale 2 the 100 by 50 box takes 200 by 100 pixels, so its lower-left corner is 2560 - 200
    // = 2360 and 1440 - 100 = 1340.
    EXPECT_EQ(corners[0], glm::vec2(2360.0f, 1340.0f));
}

TEST(UiDrawList, ImagesDrawBackToFrontWithGroupAlphaFillAndRotation) {
    UiFixture f;
    GameObject& back = f.Child("back");
    f.Box(back, {0, 0}, {100, 100});
    auto& backImage = back.AddComponent<Image>();
    backImage.color = {1, 0, 0, 1};
    GameObject& front = f.Child("front");
    f.Box(front, {50, 0}, {100, 20});
    auto& bar = front.AddComponent<Image>();
    bar.sprite.texture = "ui/bar.png";
    bar.filled = true;
    bar.fillAmount = 0.25f;
    auto& group = front.AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    f.world.FlushCreations();

    UiDrawList list = f.ui.BuildDrawList();
    ASSERT_EQ(list.quads.size(), 2u);
    EXPECT_EQ(list.quads[0].color, glm::vec4(1, 0, 0, 1));
    // The group's alpha is multiplied into the quad's colour, so the renderer needs no knowledge
    // of groups.
    EXPECT_EQ(list.quads[1].color.a, 0.5f);
    EXPECT_EQ(list.textures[list.quads[1].texture], "ui/bar.png");
    // The bar starts at 50 and is 100 wide, so a fill of 0.25 ends at 50 + 25 = 75. The texture
    // coordinate is cut by the same share, which crops the picture instead of squeezing it. V is 0
    // along the upper edge.
    EXPECT_EQ(list.quads[1].corners[2], glm::vec2(75.0f, 20.0f)) << "a quarter of the width";
    EXPECT_EQ(list.quads[1].uv[2], glm::vec2(0.25f, 0.0f));

    // Sibling order is the drawing order, so the first sibling lands at the back.
    front.SetAsFirstSibling();
    list = f.ui.BuildDrawList();
    EXPECT_EQ(list.textures[list.quads[0].texture], "ui/bar.png") << "moved behind";

    // A needle turned 90 degrees about its pivot at the lower-left corner.
    GameObject& needle = f.Child("needle");
    UiRect& nr = f.Box(needle, {200, 200}, {40, 4});
    nr.pivot = {0.0f, 0.0f};
    needle.GetTransform().SetLocalEulerAngles({0, 0, 90});
    needle.AddComponent<Image>();
    f.world.FlushCreations();
    list = f.ui.BuildDrawList();
    // The needle was created last, so its quad is the last one. Its lower-right corner starts at
    // (240, 200) and the quarter turn about (200, 200) takes it to (200, 240).
    const UiQuad& q = list.quads.back();
    EXPECT_NEAR(q.corners[1].x, 200.0f, 1e-3f);
    EXPECT_NEAR(q.corners[1].y, 240.0f, 1e-3f) << "the far end points up";

    back.SetActive(false);
    EXPECT_EQ(f.ui.BuildDrawList().quads.size(), 2u) << "an inactive object draws nothing";
}

TEST(UiRectMaskTest, ClipsDrawingAndHitsToTheMaskRectangle) {
    UiFixture f;
    GameObject& mask = f.Child("rt_mask");
    f.Box(mask, {100, 100}, {200, 100});
    mask.AddComponent<RectMask>();
    GameObject& content = f.Child("rt_content", &mask);
    // Relative to the mask's corner at y 100 the content runs from -200 to 200 on screen, so the
    // point (150, 20) is inside the content but below the mask.
    f.Box(content, {0, -300}, {200, 400});  // taller than the mask, scrolled
    content.AddComponent<Image>();
    GameObject& outside = f.Child("other");
    f.Box(outside, {0, 0}, {50, 50});
    outside.AddComponent<Image>();
    f.world.FlushCreations();
    const UiDrawList list = f.ui.BuildDrawList();
    ASSERT_EQ(list.quads.size(), 2u);
    EXPECT_EQ(list.quads[0].clipMin, glm::vec2(100, 100));
    EXPECT_EQ(list.quads[0].clipMax, glm::vec2(300, 200));
    // Quads without a mask still carry clip bounds, set so far out that they cut nothing.
    EXPECT_LT(list.quads[1].clipMin.x, -1e20f) << "outside the mask nothing is clipped";
    EXPECT_EQ(f.ui.HitTest({150, 150}), &content);
    EXPECT_EQ(f.ui.HitTest({150, 20}), nullptr) << "the content below the mask is cut off";
    // Scrolled completely out of a zero-height mask: nothing to draw.
    mask.GetComponent<UiRect>()->sizeDelta.y = 0.0f;
    // The remaining quad is the unmasked one; content with an empty clip area is dropped from the
    // list altogether.
    EXPECT_EQ(f.ui.BuildDrawList().quads.size(), 1u);
}

}  // namespace
}  // namespace Engine
