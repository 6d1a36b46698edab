/*
 * Tests small widgets and the list of actions behind a button's click. The action list must
 * survive being changed by its own actions, and the button, toggle and floating text are judged by
 * the draw list, by object state and by the change events they raise.
 */
#include "UiFixture.h"

#include "engine/ui/ActionList.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingText.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <vector>

namespace Engine {
namespace {

TEST(ButtonActions, AddRemoveClearAndChangesWhileRunning) {
    ActionList list;
    std::vector<int> calls;
    const uint64_t a = list.Add([&] { calls.push_back(1); });
    // Declared ahead of the action that captures it by reference; the real id is filled in below,
    // before the first run.
    uint64_t c = 0;
    list.Add([&] {
        calls.push_back(2);
        list.Remove(c);                         // removed before its turn: skipped
        list.Add([&] { calls.push_back(4); });  // added while running: next time
    });
    c = list.Add([&] { calls.push_back(3); });
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(list.Remove(a));
    // An id is good for one removal, and a second try reports false.
    EXPECT_FALSE(list.Remove(a));
    calls.clear();
    list.Invoke();
    // The action added in the first run gets its turn now. This run adds another one, which again
    // does not run until later.
    EXPECT_EQ(calls, (std::vector<int>{2, 4}));
    list.Clear();
    calls.clear();
    list.Invoke();
    EXPECT_TRUE(calls.empty());
    // An action that clears the list (a window closing itself) stops the rest.
    list.Add([&] { list.Clear(); });
    // Stands after the clearing action, so it would run if the list kept going through its old
    // entries.
    list.Add([&] { calls.push_back(9); });
    list.Invoke();
    EXPECT_TRUE(calls.empty());
}

TEST(ButtonLook, PressedPictureAndColourWhileHeld) {
    UiFixture f;
    GameObject& o = f.Child("SwitchGrenadeButton");
    f.Box(o, {0, 0}, {64, 64});
    auto& image = o.AddComponent<Image>();
    image.sprite.texture = "icons/grenade.png";
    auto& button = o.AddComponent<Button>();
    button.pressedSprite.texture = "icons/grenade_pressed.png";
    f.world.FlushCreations();
    // Builds a new draw list on each call, so it reports the picture for the button's present
    // state without a tick.
    auto textureOfFirst = [&] {
        UiDrawList l = f.ui.BuildDrawList();
        return l.textures[l.quads.at(0).texture];
    };
    EXPECT_EQ(textureOfFirst(), "icons/grenade.png");
    f.ui.PointerDown(1, {10, 10});
    EXPECT_EQ(textureOfFirst(), "icons/grenade_pressed.png");
    EXPECT_EQ(f.ui.BuildDrawList().quads[0].color, button.pressedColor);
    f.ui.PointerUp(1, {10, 10});
    EXPECT_EQ(textureOfFirst(), "icons/grenade.png");
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_FALSE(button.IsPressed());
}

TEST(ToggleWidget, ClickFlipsAndShowsTheCheckmark) {
    UiFixture f;
    GameObject& o = f.Child("Toggle");
    f.Box(o, {0, 0}, {40, 40});
    auto& toggle = o.AddComponent<Toggle>();
    GameObject& mark = f.Child("Check", &o);
    toggle.checkmark = &mark;
    f.world.FlushCreations();
    // The toggle starts off and has hidden the mark by itself once the creations are flushed.
    EXPECT_FALSE(mark.ActiveSelf());
    std::vector<bool> changes;
    Connection c = toggle.ValueChanged.Connect([&](bool v) { changes.push_back(v); });
    f.ui.PointerDown(1, {5, 5});
    f.ui.PointerUp(1, {5, 5});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(mark.ActiveSelf());
    // Setting the value from code raises the event too, not just a click.
    toggle.SetIsOn(false);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST(FloatingTextDisplay, MessagesStayTheirTimeInRealTimeAndFade) {
    UiFixture f;
    GameObject& o = f.Child("HudText");
    f.Box(o, {500, 300}, {300, 40});
    auto& hud = o.AddComponent<FloatingText>();
    f.world.FlushCreations();
    // With time scaled this far down, a message timed by game time would still be there at the
    // end.
    f.world.GetTime().SetTimeScale(0.0001f);  // paused: messages still go
    hud.Add("+$250", {0, 1, 0, 1}, 1.5f);
    EXPECT_EQ(f.ui.BuildDrawList().quads.size(), 5u) << "one quad per glyph";
    // At 1.4 of its 1.5 seconds the message is still listed but already fading. The tick to 1.6
    // passes the limit and removes it.
    for (int i = 0; i < 7; ++i) f.world.Tick(0.2f);  // 1.4 s
    ASSERT_EQ(hud.Messages().size(), 1u);
    EXPECT_LT(hud.Opacity(hud.Messages()[0]), 1.0f);
    EXPECT_GT(hud.Opacity(hud.Messages()[0]), 0.0f);
    f.world.Tick(0.2f);  // 1.6 s
    EXPECT_TRUE(hud.Messages().empty());
    EXPECT_TRUE(f.ui.BuildDrawList().quads.empty());
}

}  // namespace
}  // namespace Engine
