/*
 * Drives the interface with pointer events and touch lists and checks which widget reacts. A press
 * goes to the front object under the point, that object keeps the pointer until release, and a
 * click needs the release to happen over it as well. Groups can let input through or disable a
 * button, and events on a child climb to a handler on its parent. Each finger is tracked by its
 * own id, so presses do not disturb each other.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <vector>

namespace Engine {
namespace {

// Two overlapping buttons with click counters. The back one covers x 100 to 300 and y 100 to 200,
// the front one x 150 to 350 and y 120 to 220. So (200, 150) hits both, (120, 110) the back one
// alone and (320, 200) the front one alone. The click actions capture this, so the fixture must
// stay where it was constructed.
struct TwoButtons : UiFixture {
    // Created in this order on purpose: the later sibling is in front.
    GameObject& backObject = Child("Back");
    GameObject& frontObject = Child("Front");
    Button& back = backObject.AddComponent<Button>();
    Button& front = frontObject.AddComponent<Button>();
    int backClicks = 0, frontClicks = 0;

    TwoButtons() {
        Box(backObject, {100, 100}, {200, 100});
        Box(frontObject, {150, 120}, {200, 100});  // overlaps the back one between x 150 and 300
        backObject.AddComponent<Image>();
        frontObject.AddComponent<Image>();
        back.onClick.Add([this] { ++backClicks; });
        front.onClick.Add([this] { ++frontClicks; });
        world.FlushCreations();
    }
    // Presses and releases at one point with no tick in between, so a click has to be raised
    // within the release itself.
    void Tap(glm::vec2 p) {
        ui.PointerDown(1, p);
        ui.PointerUp(1, p);
    }
};

TEST(UiPointer, APressOverTwoOverlappingButtonsGoesToTheFrontOneOnly) {
    TwoButtons f;
    f.ui.PointerDown(1, {200, 150});
    EXPECT_TRUE(f.front.IsPressed());
    EXPECT_FALSE(f.back.IsPressed());
    f.ui.PointerUp(1, {200, 150});
    EXPECT_EQ(f.frontClicks, 1);
    EXPECT_EQ(f.backClicks, 0);
    f.Tap({120, 110});  // only the back one is there
    EXPECT_EQ(f.backClicks, 1);
    // The same point now reaches the other button, which shows that the order is looked up at the
    // press and not fixed at creation.
    f.backObject.SetAsLastSibling();  // move to front
    f.Tap({200, 150});
    EXPECT_EQ(f.backClicks, 2);
    EXPECT_EQ(f.frontClicks, 1);
}

// Blocking depends on the group's flag and not on its transparency: an invisible cover still stops
// the tap when it blocks, and an opaque one lets it through when it does not.
TEST(UiPointer, ATransparentGroupThatBlocksInputStopsIt) {
    struct Case {
        float alpha;
        bool blocks;
        bool buttonGetsIt;
    };
    for (const Case& c : {Case{0.0f, true, false}, Case{0.0f, false, true}, Case{1.0f, false, true}}) {
        TwoButtons f;
        // Created after the buttons, so the full-screen cover lies in front of both.
        GameObject& cover = f.Child("Cover");
        f.Box(cover, {0, 0}, {1280, 720});
        cover.AddComponent<Image>();
        auto& group = cover.AddComponent<CanvasGroup>();
        group.alpha = c.alpha;
        group.blocksRaycasts = c.blocks;
        f.world.FlushCreations();
        f.Tap({200, 150});
        EXPECT_EQ(f.frontClicks, c.buttonGetsIt ? 1 : 0) << c.alpha << " " << c.blocks;
        EXPECT_EQ(f.backClicks, 0);
        // The hit test has to agree with the clicks: it returns the cover exactly when the cover
        // blocks.
        EXPECT_EQ(f.ui.HitTest({200, 150}) == &cover, c.blocks);
    }
}

TEST(UiPointer, NonInteractableButtonsCatchThePointerButDoNothing) {
    TwoButtons f;
    auto& group = f.frontObject.AddComponent<CanvasGroup>();
    // This leaves the hit test alone and disables the reaction, so the tap is used up by the front
    // button and does not fall through.
    group.interactable = false;
    f.world.FlushCreations();
    f.Tap({200, 150});
    EXPECT_EQ(f.frontClicks, 0);
    EXPECT_EQ(f.backClicks, 0) << "it still covers the one behind";
    EXPECT_EQ(f.front.CurrentTint(), f.front.disabledColor);
}

TEST(UiPointer, ReleasingAwayFromTheButtonIsNoClick) {
    TwoButtons f;
    // This point is on the front button alone, so neither button can gain a click from the press.
    f.ui.PointerDown(1, {320, 200});
    f.ui.PointerMove(1, {900, 600});
    f.ui.PointerUp(1, {900, 600});
    EXPECT_EQ(f.frontClicks, 0);
    EXPECT_FALSE(f.front.IsPressed());
}

TEST(UiPointer, DownUpAndDragWithDeltaReachTheHandlerUnderTheHit) {
    UiFixture f;
    GameObject& map = f.Child("Map");
    f.Box(map, {0, 0}, {1280, 720});
    map.AddComponent<Image>();
    auto& relay = map.AddComponent<PointerEventsRelay>();
    GameObject& icon = f.Child("Icon", &map);  // a child image: events bubble up to the map
    f.Box(icon, {10, 10}, {50, 50});
    icon.AddComponent<Image>();
    f.world.FlushCreations();
    std::vector<std::string> seen;
    std::vector<glm::vec2> deltas;
    Connection c1 = relay.PointerDown.Connect([&](const PointerEventData&) { seen.push_back("down"); });
    Connection c2 = relay.BeginDrag.Connect([&](const PointerEventData&) { seen.push_back("begin"); });
    // The delta is measured from the previous pointer position, including moves too small to start
    // a drag. The pointer goes 20, 24, 40, so the first drag reports 40 - 24 = 16 and not the 20
    // since the press, and the next reports 35 - 20 = 15 upwards.
    Connection c3 = relay.Drag.Connect([&](const PointerEventData& e) {
        seen.push_back("drag");
        deltas.push_back(e.delta);
    });
    Connection c4 = relay.EndDrag.Connect([&](const PointerEventData&) { seen.push_back("end"); });
    Connection c5 = relay.PointerUp.Connect([&](const PointerEventData&) { seen.push_back("up"); });
    f.ui.PointerDown(3, {20, 20});
    f.ui.PointerMove(3, {24, 20});  // under the drag threshold
    f.ui.PointerMove(3, {40, 20});
    f.ui.PointerMove(3, {40, 35});
    f.ui.PointerUp(3, {40, 35});
    // The move that crosses the threshold raises both the begin and the first drag. On release the
    // up event comes before the end of the drag.
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "end"}));
    ASSERT_EQ(deltas.size(), 2u);
    EXPECT_EQ(deltas[0], glm::vec2(16, 0));
    EXPECT_EQ(deltas[1], glm::vec2(0, 15));
}

TEST(UiPointer, TwoFingersPressTwoButtonsIndependently) {
    TwoButtons f;
    std::vector<Touch> touches = {{1, TouchPhase::Began, {120, 110}, {}}, {2, TouchPhase::Began, {320, 200}, {}}};
    f.ui.FeedTouches(touches);
    EXPECT_TRUE(f.back.IsPressed());
    EXPECT_TRUE(f.front.IsPressed());
    // One list carries the state of both fingers, so ending the first must leave the second
    // pressed.
    f.ui.FeedTouches({{1, TouchPhase::Ended, {120, 110}, {}}, {2, TouchPhase::Stationary, {320, 200}, {}}});
    EXPECT_EQ(f.backClicks, 1);
    EXPECT_TRUE(f.front.IsPressed()) << "the other finger still holds its button";
    // A cancelled touch frees the button as a release would, but raises no click although the
    // finger is still over it.
    f.ui.FeedTouches({{2, TouchPhase::Canceled, {320, 200}, {}}});
    EXPECT_FALSE(f.front.IsPressed());
    EXPECT_EQ(f.frontClicks, 0) << "a cancelled touch is no click";
}

TEST(UiSlider, DraggingRaisesValueChangedWithTheClampedValue) {
    UiFixture f;
    GameObject& o = f.Child("Volume");
    f.Box(o, {100, 100}, {200, 20});
    auto& slider = o.AddComponent<Slider>();
    slider.minValue = 0.0f;
    slider.maxValue = 10.0f;
    GameObject& fill = f.Child("Fill", &o);
    fill.AddComponent<UiRect>();
    slider.fill = &fill;
    f.world.FlushCreations();
    std::vector<float> values;
    Connection c = slider.ValueChanged.Connect([&](float v) { values.push_back(v); });
    // The press already sets the value: (150 - 100) / 200 of the range 0 to 10 is 2.5. The slider
    // takes the pointer without an Image.
    f.ui.PointerDown(1, {150, 110});  // a quarter along
    f.ui.PointerMove(1, {250, 110});  // three quarters
    // The pointer is far outside the rectangle, yet the slider goes on following it because the
    // press began there. The value is clamped to 10 here and to 0 at the other end.
    f.ui.PointerMove(1, {900, 110});  // far past the right end
    f.ui.PointerMove(1, {-50, 110});  // far past the left end
    f.ui.PointerUp(1, {-50, 110});
    EXPECT_EQ(values, (std::vector<float>{2.5f, 7.5f, 10.0f, 0.0f}));
    // The fill is sized through its right anchor, which follows the value's share of the range.
    EXPECT_EQ(fill.GetComponent<UiRect>()->anchorMax.x, 0.0f);
    slider.wholeNumbers = true;
    slider.SetValue(3.4f);
    EXPECT_EQ(slider.Value(), 3.0f);
    // Not-a-number must not be stored, since it would spread into the fill's layout; the value
    // becomes 0. The next check relies on this by setting 0 again and expecting no event.
    slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slider.Value(), 0.0f);
    values.clear();
    slider.SetValue(0.0f);
    EXPECT_TRUE(values.empty()) << "no event without a change";
}

}  // namespace
}  // namespace Engine
