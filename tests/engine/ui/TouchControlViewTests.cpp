/*
 * Exercises on-screen touch controls end to end: a touch fed to the kit passes through the
 * laid-out widgets and comes back as a named button or axis, while the draw list shows whether the
 * picture is visible. The fixture builds a full-screen panel, and its frame helper runs input
 * ahead of the world tick, so a control's rectangle reaches the widgets one frame before a touch
 * can land on it. That is why the tests run an empty frame after creating controls. Visibility and
 * touchability are checked separately, because a hidden picture may still take touches while a
 * deactivated panel may not.
 */
#include "UiFixture.h"

#include "engine/input/OnScreenControls.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/TouchControlView.h"

#include <gtest/gtest.h>

#include <functional>

namespace Engine {
namespace {

// One frame of the app loop: input first, then the world, as the app runs it.
struct ControlsFixture : UiFixture {
    // Both are references to objects obtained from the base fixture's world, which is constructed
    // first, so the declaration order here matters.
    TouchControls& kit = TouchControls::Of(world);
    OnScreenControls& controls = OnScreenControls::Of(world);
    GameObject& panel = Child("GamePanel");

    ControlsFixture() {
        panel.AddComponent<UiRect>().Stretch();
        kit.SetScreen(1280, 720, 160.0f);
    }
    // Plays one frame, with the optional callback supplying that frame's input. The order is part
    // of what is tested: the callback runs after BeginFrame so its touches belong to this frame,
    // Update matches them against widgets laid out by an earlier tick, and the interface sees the
    // touches before the world ticks.
    void Frame(const std::function<void()>& feed = {}) {
        kit.BeginFrame();
        if (feed) feed();
        controls.Update();
        ui.FeedTouches(kit.Touches());
        world.Tick(1.0f / 60.0f);
    }
    // Builds a control under the panel. The object's name is also the name the tests read back
    // from the kit, and the Image supplies the single quad that the visibility tests count.
    GameObject& Control(const char* name, glm::vec2 at, glm::vec2 size,
                        TouchControlView::Kind kind = TouchControlView::Kind::Button) {
        GameObject& o = Child(name, &panel);
        Box(o, at, size);
        o.AddComponent<Image>();
        o.AddComponent<TouchControlView>().kind = kind;
        return o;
    }
};

TEST(TouchControlViewTest, AButtonOnThePanelWritesTheKitAndLetsGoWhenThePanelHides) {
    ControlsFixture f;
    f.Control("JumpButton", {1100, 100}, {100, 100});
    f.Frame();  // the layout reaches the widget after the first frame
    f.Frame([&] { f.kit.TouchBegan(1, {1150, 150}); });
    EXPECT_TRUE(f.kit.GetButtonDown("JumpButton"));
    f.Frame();
    EXPECT_TRUE(f.kit.GetButton("JumpButton"));
    // No frame runs between hiding the panel and the next check, so the button has to be let go by
    // the deactivation itself and not by a later update.
    f.panel.SetActive(false);
    EXPECT_FALSE(f.kit.GetButton("JumpButton"));
    f.Frame([&] { f.kit.TouchEnded(1, {1150, 150}); });
    // A new finger at the same place shows that the hidden control is no longer hit, apart from
    // the release of the first finger.
    f.Frame([&] { f.kit.TouchBegan(2, {1150, 150}); });
    EXPECT_FALSE(f.kit.GetButton("JumpButton")) << "a hidden panel's control takes no touch";
}

TEST(TouchControlViewTest, JoystickFollowsItsRectangleOnAScaledScreen) {
    ControlsFixture f;
    GameObject& stick = f.Control("LeftJoystick", {100, 100}, {200, 200}, TouchControlView::Kind::Joystick);
    GameObject& knob = f.Child("Knob", &stick);
    f.Box(knob, {0, 0}, {40, 40});
    stick.GetComponent<TouchControlView>()->knob = &knob;
    // The stick covers 100 to 300 canvas units, so its centre is 200 units, or 400 pixels at scale
    // 2.
    f.ui.SetScreenSize({2560, 1440});  // twice the reference: the stick's centre is at (400, 400) pixels
    f.Frame();
    f.Frame([&] { f.kit.TouchBegan(1, {400, 400}); });
    // 200 pixels to the right is 100 canvas units, half the stick's width, which is full
    // deflection. The knob must therefore move by 100 and not by 200.
    f.Frame([&] { f.kit.TouchMoved(1, {600, 400}); });
    EXPECT_FLOAT_EQ(f.kit.GetAxis("HorizontalJoystick"), 1.0f);
    EXPECT_FLOAT_EQ(knob.GetComponent<UiRect>()->anchoredPosition.x, 100.0f) << "canvas units";
    f.Frame([&] { f.kit.TouchEnded(1, {600, 400}); });
    EXPECT_EQ(f.kit.GetAxis("HorizontalJoystick"), 0.0f);
}

TEST(TouchControlViewTest, PictureHidesForAGamepadOrAnInvisibleButtonButStillTakesTouches) {
    ControlsFixture f;
    f.Control("AttackButton", {0, 0}, {100, 100});
    f.Frame();
    // The panel has no Image of its own, so the one quad belongs to the control.
    EXPECT_EQ(f.ui.BuildDrawList().quads.size(), 1u);
    f.kit.SetButtonVisible("AttackButton", false);
    // The list is rebuilt on each call, so the change shows without another frame.
    EXPECT_TRUE(f.ui.BuildDrawList().quads.empty());
    f.Frame([&] { f.kit.TouchBegan(1, {50, 50}); });
    EXPECT_TRUE(f.kit.GetButton("AttackButton")) << "invisible, still touchable";
    f.Frame([&] { f.kit.TouchEnded(1, {50, 50}); });
    f.kit.SetButtonVisible("AttackButton", true);
    f.kit.SetButton("JumpButton", true, InputSource::Gamepad);
    EXPECT_TRUE(f.ui.BuildDrawList().quads.empty()) << "hidden while the gamepad is in use";
}

// The pictures show after a touch and hide after a key, the mouse or a controller, unless the player keeps
// them shown; the touch area stays live throughout.
TEST(TouchControlViewTest, PictureShowsAfterATouchAndHidesAfterOtherDevicesUnlessKeptShown) {
    // One way of using the input, run as a frame's feed, with the expected visibility under the
    // default setting and with the controls kept shown. The second flag is true in each row, since
    // keeping them shown overrides the device.
    struct Case {
        const char* what;
        std::function<void(TouchControls&)> use;
        bool shown, shownWhenKept;
    };
    const Case cases[] = {
        {"as the game starts", [](TouchControls&) {}, true, true},
        {"a key", [](TouchControls& k) { k.SetButton("JumpButton", true, InputSource::KeyboardMouse); }, false, true},
        {"the mouse", [](TouchControls& k) { k.SetAxis("Horizontal", 0.3f, InputSource::KeyboardMouse); }, false, true},
        {"the mouse's left button on the screen",
         [](TouchControls& k) {
             // A press that arrives through the touch path but is marked as coming from the mouse
             // counts as the mouse, so the source decides and not the call used.
             k.TouchBegan(TouchControls::MouseFingerId, {900, 600}, InputSource::KeyboardMouse);
         },
         false, true},
        {"a controller", [](TouchControls& k) { k.SetButton("JumpButton", true, InputSource::Gamepad); }, false, true},
        {"a touch after a key",
         [](TouchControls& k) {
             // Both happen within one frame, and the later one, the touch, settles the visibility.
             k.SetButton("JumpButton", true, InputSource::KeyboardMouse);
             k.TouchBegan(3, {900, 600});
         },
         true, true},
        {"a replayed press", [](TouchControls& k) { k.SetButton("JumpButton", true, InputSource::Script); }, true,
         true},
    };
    // Each combination gets a new fixture, so the last device used in one case cannot leak into
    // the next.
    for (bool kept : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (kept ? ", kept shown" : ""));
            ControlsFixture f;
            f.kit.SetOnScreenControlsAlwaysShown(kept);
            f.Control("AttackButton", {0, 0}, {100, 100});
            f.Frame();
            f.Frame([&] { c.use(f.kit); });
            EXPECT_EQ(f.ui.BuildDrawList().quads.size(), (kept ? c.shownWhenKept : c.shown) ? 1u : 0u);
            // Finger 7 differs from the finger 3 used in the table, and the table's touches at
            // (900, 600) miss the 100 by 100 control, so this press alone can set the button.
            f.Frame([&] { f.kit.TouchBegan(7, {50, 50}); });
            EXPECT_TRUE(f.kit.GetButton("AttackButton")) << "the touch area stays live";
        }
}

// Without a window nothing sees or touches the controls: the views register no widget and lay nothing out.
TEST(TouchControlViewTest, ControlsNotInUseDoNoWork) {
    ControlsFixture f;
    // Switched off before any control exists, so the views never get the chance to register a
    // widget.
    f.controls.SetInUse(false);
    GameObject& stick = f.Control("LeftJoystick", {100, 100}, {200, 200}, TouchControlView::Kind::Joystick);
    GameObject& knob = f.Child("Knob", &stick);
    f.Box(knob, {0, 0}, {40, 40});
    stick.GetComponent<TouchControlView>()->knob = &knob;
    f.Control("JumpButton", {1100, 100}, {100, 100});
    for (int i = 0; i < 3; ++i) f.Frame([&] { f.kit.TouchBegan(1, {200, 200}); });
    EXPECT_TRUE(f.controls.Names().empty());
    EXPECT_FALSE(f.controls.HasWidget("JumpButton"));
    EXPECT_EQ(f.kit.GetAxis("HorizontalJoystick"), 0.0f);
    // In use again (a window opened on the same world): the next frame's layout brings them back.
    f.controls.SetInUse(true);
    // This frame's tick lays the controls out again, after its own touches were handled, so the
    // touch that must hit comes in the following frame.
    f.Frame();
    EXPECT_TRUE(f.controls.HasWidget("JumpButton"));
    f.Frame([&] { f.kit.TouchBegan(2, {1150, 150}); });
    EXPECT_TRUE(f.kit.GetButton("JumpButton"));
}

TEST(TouchControlViewTest, OtherInterfaceInFrontKeepsTheTouch) {
    ControlsFixture f;
    f.Control("VehicleButton", {0, 0}, {100, 100});
    GameObject& pause = f.Child("PauseButton");
    // Covers 50 to 150 on both axes while the control covers 0 to 100, so (75, 75) lies in both
    // and (20, 20) in the control alone. The pause button was created after the panel, which puts
    // it in front.
    f.Box(pause, {50, 50}, {100, 100});
    pause.AddComponent<Image>();
    int clicks = 0;
    pause.AddComponent<Button>().onClick.Add([&] { ++clicks; });
    f.Frame();
    f.Frame([&] { f.kit.TouchBegan(1, {75, 75}); });  // where the pause button covers the control
    EXPECT_FALSE(f.kit.GetButton("VehicleButton"));
    f.Frame([&] { f.kit.TouchEnded(1, {75, 75}); });
    EXPECT_EQ(clicks, 1) << "the touch reached the interface as a click";
    f.Frame([&] { f.kit.TouchBegan(2, {20, 20}); });
    EXPECT_TRUE(f.kit.GetButton("VehicleButton"));
}

}  // namespace
}  // namespace Engine
