/*
 * Drives the on-screen joystick, buttons and view pad with raw touches and reads the outcome from
 * TouchControls by button and axis name. Touches go into the kit, OnScreenControls::Update turns
 * them into button and axis values, and the kit gives those back. Frame() keeps the order this
 * needs, and the three suite names are aliases of one fixture.
 */
#include "engine/input/OnScreenControls.h"
#include "engine/input/TouchControls.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

struct Fixture : ::testing::Test {
    // Declared before controls, which is built from it, so the kit is constructed first and
    // destroyed last.
    TouchControls kit;
    OnScreenControls controls{kit};

    // The feed runs between BeginFrame and Update, so the widgets see its touches in the same
    // frame. Without a feed this is an idle frame.
    void Frame(const std::function<void()>& feed = {}) {
        kit.BeginFrame();
        if (feed) feed();
        controls.Update();
    }
};

using OnScreenJoystick = Fixture;

TEST_F(OnScreenJoystick, DraggedToItsEdgeReadsFullAndZeroOnRelease) {
    controls.AddJoystick("LeftJoystick", "HorizontalJoystick", "VerticalJoystick", {200.0f, 200.0f}, 100.0f);
    struct Case {
        glm::vec2 to;
        float h, v;
    };
    // The value is the offset from the centre over the radius: (250 - 200) / 100 = 0.5, while (500
    // - 200) / 100 = 3 is limited to 1. A larger y gives a positive vertical axis.
    const Case cases[] = {{{300.0f, 200.0f}, 1.0f, 0.0f}, {{100.0f, 200.0f}, -1.0f, 0.0f},
                          {{200.0f, 300.0f}, 0.0f, 1.0f}, {{200.0f, 100.0f}, 0.0f, -1.0f},
                          {{500.0f, 200.0f}, 1.0f, 0.0f}, {{250.0f, 200.0f}, 0.5f, 0.0f}};
    for (const Case& c : cases) {
        Frame([&] { kit.TouchBegan(1, {200.0f, 200.0f}); });
        EXPECT_EQ(kit.GetAxis("HorizontalJoystick"), 0.0f);
        Frame([&] { kit.TouchMoved(1, c.to); });
        EXPECT_NEAR(kit.GetAxis("HorizontalJoystick"), c.h, 1e-6f) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(kit.GetAxis("VerticalJoystick"), c.v, 1e-6f) << c.to.x << "," << c.to.y;
        Frame([&] { kit.TouchEnded(1, c.to); });
        EXPECT_EQ(kit.GetAxis("HorizontalJoystick"), 0.0f);
        EXPECT_EQ(kit.GetAxis("VerticalJoystick"), 0.0f);
        // An idle frame keeps the ended touch apart from the next case, which uses finger 1 again.
        Frame();
    }
}

TEST_F(OnScreenJoystick, DiagonalBeyondTheEdgeIsClampedToTheCircle) {
    controls.AddJoystick("LeftJoystick", "HorizontalJoystick", "VerticalJoystick", {0.0f, 0.0f}, 10.0f);
    Frame([&] { kit.TouchBegan(1, {1.0f, 1.0f}); });
    Frame([&] { kit.TouchMoved(1, {100.0f, 100.0f}); });
    // The offset (100, 100) is scaled back to the circle, giving 1 / sqrt(2) on each axis.
    // Limiting the axes separately would give 1 and 1.
    EXPECT_NEAR(kit.GetAxis("HorizontalJoystick"), 0.70710678f, 1e-5f);
    EXPECT_NEAR(kit.GetAxis("VerticalJoystick"), 0.70710678f, 1e-5f);
}

using OnScreenButtons = Fixture;

TEST_F(OnScreenButtons, TouchHoldsTheFrontButtonUntilTheFingerLifts) {
    controls.AddButton("AttackButton", {{0.0f, 0.0f}, {100.0f, 100.0f}});
    controls.AddButton("kick", {{50.0f, 50.0f}, {150.0f, 150.0f}});  // in front where they overlap
    // (75, 75) lies in both rectangles; the button added later takes the touch, and the other one
    // gets nothing.
    Frame([&] { kit.TouchBegan(7, {75.0f, 75.0f}); });
    EXPECT_TRUE(kit.GetButtonDown("kick"));
    EXPECT_FALSE(kit.GetButton("AttackButton"));
    Frame([&] { kit.TouchMoved(7, {400.0f, 400.0f}); });
    EXPECT_TRUE(kit.GetButton("kick")) << "sliding off keeps the button held";
    // The finger lifts far outside the rectangle, yet the release still goes to the button that
    // captured the touch.
    Frame([&] { kit.TouchEnded(7, {400.0f, 400.0f}); });
    EXPECT_TRUE(kit.GetButtonUp("kick"));
}

TEST_F(OnScreenButtons, DisabledAndBlockedButtonsCaptureNothing) {
    controls.AddButton("JumpButton", {{0.0f, 0.0f}, {100.0f, 100.0f}});
    controls.SetEnabled("JumpButton", false);
    Frame([&] { kit.TouchBegan(1, {10.0f, 10.0f}); });
    EXPECT_FALSE(kit.GetButton("JumpButton"));
    Frame([&] { kit.TouchEnded(1, {10.0f, 10.0f}); });
    controls.SetEnabled("JumpButton", true);
    // The predicate returns true where a touch must not reach the buttons: x = 10 is refused and x
    // = 60 passes, on the same button.
    controls.blockedAt = [](glm::vec2 p) { return p.x < 50.0f; };
    Frame([&] { kit.TouchBegan(2, {10.0f, 10.0f}); });
    EXPECT_FALSE(kit.GetButton("JumpButton"));
    Frame([&] { kit.TouchBegan(3, {60.0f, 10.0f}); });
    EXPECT_TRUE(kit.GetButton("JumpButton"));
    controls.SetEnabled("JumpButton", false);
    // Read without a further Frame(), so the release has to happen inside SetEnabled and not in
    // the next Update.
    EXPECT_FALSE(kit.GetButton("JumpButton")) << "hiding the panel lets go at once";
}

TEST_F(OnScreenButtons, AMouseClickOnAButtonKeepsKeyboardAndMouseAsTheDevice) {
    controls.AddButton("JumpButton", {{0.0f, 0.0f}, {100.0f, 100.0f}});
    // Starting from Gamepad makes the switch to KeyboardMouse below visible.
    kit.SetLastDevice(InputSource::Gamepad);
    Frame([&] { kit.TouchBegan(TouchControls::MouseFingerId, {10.0f, 10.0f}, InputSource::KeyboardMouse); });
    EXPECT_TRUE(kit.GetButtonDown("JumpButton"));
    EXPECT_EQ(kit.LastDevice(), InputSource::KeyboardMouse);
    // The widget's press must be held apart from the keyboard and mouse hold, or this call would
    // end it.
    kit.SetButton("JumpButton", false, InputSource::KeyboardMouse);  // a key source letting go of its own
    EXPECT_TRUE(kit.GetButton("JumpButton")) << "does not release the on-screen press";
}

using ViewPad = Fixture;

TEST_F(ViewPad, TurnsByFingerMovementAndTakesOverSlidingTouchesOnlyWhenAllowed) {
    kit.SetScreen(1000, 500, 100.0f);
    controls.AddButton("AttackButton", {{0.0f, 0.0f}, {100.0f, 100.0f}});
    controls.SetViewPad({{500.0f, 0.0f}, {1000.0f, 500.0f}}, "Horizontal", "Vertical", 4.0f);
    // A finger that starts on the pad turns the view by 4 axis units per inch moved.
    Frame([&] { kit.TouchBegan(1, {600.0f, 100.0f}); });
    // Movement over dpi times sensitivity: 10 / 100 * 4 = 0.4 across and -5 / 100 * 4 = -0.2 down.
    Frame([&] { kit.TouchMoved(1, {610.0f, 95.0f}); });
    EXPECT_FLOAT_EQ(kit.GetAxis("Horizontal"), 0.4f);
    EXPECT_FLOAT_EQ(kit.GetAxis("Vertical"), -0.2f);
    Frame();
    EXPECT_EQ(kit.GetAxis("Horizontal"), 0.0f) << "a resting finger does not turn";
    Frame([&] { kit.TouchEnded(1, {610.0f, 95.0f}); });

    for (bool takeover : {false, true}) {
        controls.SetTakeover(takeover);
        Frame([&] { kit.TouchBegan(2, {50.0f, 50.0f}); });
        Frame([&] { kit.TouchMoved(2, {700.0f, 50.0f}); });
        // The finger is already over the pad here, so this further move of 10 pixels turns the
        // view only if the pad was allowed to take the touch over.
        Frame([&] { kit.TouchMoved(2, {710.0f, 50.0f}); });
        EXPECT_TRUE(kit.GetButton("AttackButton")) << "the button stays held";
        EXPECT_EQ(kit.GetAxis("Horizontal") > 0.0f, takeover) << "takeover " << takeover;
        Frame([&] { kit.TouchEnded(2, {710.0f, 50.0f}); });
        Frame();
    }
}

}  // namespace
}  // namespace Engine
