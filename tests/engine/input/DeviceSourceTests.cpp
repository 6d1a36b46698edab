/*
 * Feeds raw key, mouse and gamepad events into the two device sources and checks what the game
 * then reads from TouchControls by control name. Each source translates events through an
 * InputBindings table and writes into the same kit, which also remembers the last device used.
 * BeginFrame separates frames, so pressed, released and one-frame values depend on where a test
 * calls it.
 */
#include "engine/input/GamepadSource.h"
#include "engine/input/KeyboardMouseSource.h"
#include "engine/input/TouchControls.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// A small table with one example of each kind of binding, so the expected values do not depend on
// the asset file.
InputBindings TestBindings() {
    InputBindings b;
    b.buttons = {{"JumpButton", {InputRef::Of(Key::Space), InputRef::Of(GamepadButton::A)}},
                 {"AttackButton", {InputRef::Of(GamepadAxis::RightTrigger), InputRef::Of(MouseButton::Right)}}};
    // Each axis lists its negative inputs, its positive inputs and then its analog ones. The true
    // on Vertical inverts the mouse's y movement.
    b.axes = {
        {"HorizontalJoystick", {InputRef::Of(Key::A)}, {InputRef::Of(Key::D)}, {InputRef::Of(GamepadAxis::LeftX)}},
        {"Horizontal", {InputRef::Of(Key::Left)}, {InputRef::Of(Key::Right)}, {InputRef::Of(MouseAxis::X)}},
        {"Vertical", {}, {}, {InputRef::Of(MouseAxis::Y, true)}}};
    // With no look button set, mouse movement drives the axes without anything being held.
    b.mouseLookButton.reset();
    return b;
}

TEST(KeyboardMouseSource, KeysDriveBoundButtonsAndAxes) {
    TouchControls kit;
    InputBindings bindings = TestBindings();
    KeyboardMouseSource keyboard(kit, bindings);
    struct Case {
        bool a, d;
        float expected;
    };
    // A gives -1 and D gives +1. Held together they cancel to 0, yet the axis still reads as a
    // held button.
    for (const Case& c :
         {Case{false, false, 0.0f}, Case{true, false, -1.0f}, Case{false, true, 1.0f}, Case{true, true, 0.0f}}) {
        kit.BeginFrame();
        keyboard.OnKey(Key::A, c.a);
        keyboard.OnKey(Key::D, c.d);
        EXPECT_EQ(kit.GetAxis("HorizontalJoystick"), c.expected) << c.a << c.d;
        EXPECT_EQ(kit.GetButton("HorizontalJoystick"), c.a || c.d) << "the axis reads as a held button";
    }
    kit.BeginFrame();
    keyboard.OnKey(Key::Space, true);
    EXPECT_TRUE(kit.GetButtonDown("JumpButton"));
    EXPECT_TRUE(kit.GetKey(Key::Space)) << "raw keys are there too";
    EXPECT_EQ(kit.LastDevice(), InputSource::KeyboardMouse);
}

TEST(KeyboardMouseSource, MouseMovementIsAOneFrameAxisValueOnTopOfHeldKeys) {
    TouchControls kit;
    InputBindings bindings = TestBindings();
    bindings.mouseSensitivity = 0.1f;
    KeyboardMouseSource mouse(kit, bindings);
    kit.BeginFrame();
    mouse.OnKey(Key::Right, true);
    // Starts a new frame after the key press, so the mouse value is added to a key that is held,
    // not just pressed.
    kit.BeginFrame();
    // Movements within a frame add up: (-3 - 4) * 0.1 = -0.7 on x, and 2 * 0.1 = 0.2 on y before
    // the inversion.
    mouse.OnMouseMove({0.0f, 0.0f}, {-3.0f, 2.0f});
    mouse.OnMouseMove({0.0f, 0.0f}, {-4.0f, 0.0f});
    EXPECT_FLOAT_EQ(kit.GetAxis("Horizontal"), 0.3f) << "1 from the key, -0.7 from seven pixels";
    EXPECT_FLOAT_EQ(kit.GetAxis("Vertical"), -0.2f) << "inverted binding";
    kit.BeginFrame();
    EXPECT_FLOAT_EQ(kit.GetAxis("Horizontal"), 1.0f) << "the key is still held after the movement ends";
    EXPECT_FLOAT_EQ(kit.GetAxis("Vertical"), 0.0f);
}

TEST(KeyboardMouseSource, MouseLookOnlyWhileItsButtonIsHeld) {
    TouchControls kit;
    InputBindings bindings = TestBindings();
    bindings.mouseLookButton = MouseButton::Right;
    KeyboardMouseSource mouse(kit, bindings);
    kit.BeginFrame();
    mouse.OnMouseMove({0, 0}, {5.0f, 0.0f});
    EXPECT_EQ(kit.GetAxis("Horizontal"), 0.0f);
    // The right button both opens mouse look and is bound to AttackButton; one use does not block
    // the other.
    mouse.OnMouseButton(MouseButton::Right, true, {0, 0});
    mouse.OnMouseMove({0, 0}, {1.0f, 0.0f});
    EXPECT_GT(kit.GetAxis("Horizontal"), 0.0f);
    EXPECT_TRUE(kit.GetButton("AttackButton"));
}

TEST(KeyboardMouseSource, LeftButtonIsAFingerAndFocusLossReleasesEverything) {
    TouchControls kit;
    InputBindings bindings = TestBindings();
    KeyboardMouseSource mouse(kit, bindings);
    kit.BeginFrame();
    // The left button appears as a touch with a reserved finger id, so code that handles touches
    // sees the mouse as well.
    mouse.OnMouseButton(MouseButton::Left, true, {20.0f, 30.0f});
    mouse.OnKey(Key::Space, true);
    ASSERT_NE(kit.FindTouch(TouchControls::MouseFingerId), nullptr);
    kit.BeginFrame();
    mouse.OnMouseMove({25.0f, 30.0f}, {5.0f, 0.0f});
    EXPECT_EQ(kit.FindTouch(TouchControls::MouseFingerId)->phase, TouchPhase::Moved);
    kit.BeginFrame();
    // No key-up or button-up event is sent here; the source itself releases what it holds. The
    // finger ends as Canceled, so it can be told apart from a normal lift.
    mouse.OnFocusLost();
    EXPECT_TRUE(kit.GetButtonUp("JumpButton"));
    EXPECT_FALSE(kit.GetKey(Key::Space));
    EXPECT_EQ(kit.FindTouch(TouchControls::MouseFingerId)->phase, TouchPhase::Canceled);
}

TEST(KeyboardMouseSource, RebindingReleasesTheOldControl) {
    TouchControls kit;
    InputBindings bindings = TestBindings();
    KeyboardMouseSource keyboard(kit, bindings);
    kit.BeginFrame();
    keyboard.OnKey(Key::Space, true);
    // Erases by position, so JumpButton must stay the first entry in TestBindings. The source
    // refers to this same table, and Refresh makes it act on the change.
    bindings.buttons.erase(bindings.buttons.begin());  // JumpButton loses its binding while held
    keyboard.Refresh();
    EXPECT_FALSE(kit.GetButton("JumpButton"));
}

TEST(GamepadSource, DeadZoneRescalesTheStick) {
    TouchControls kit;
    InputBindings bindings = TestBindings();
    bindings.deadZone = 0.2f;
    GamepadSource pad(kit, bindings);
    struct Case {
        float raw, expected;
    };
    // The range beyond the dead zone is stretched back to 0..1, so there is no jump at its edge:
    // 0.6 gives (0.6 - 0.2) / (1 - 0.2) = 0.5. Values outside -1..1, such as 3, are clamped.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{0.2f, 0.0f}, Case{-0.19f, 0.0f}, Case{0.6f, 0.5f}, Case{-1.0f, -1.0f},
                          Case{3.0f, 1.0f}}) {
        pad.OnAxis(GamepadAxis::LeftX, c.raw);
        EXPECT_NEAR(kit.GetAxis("HorizontalJoystick"), c.expected, 1e-6f) << c.raw;
    }
}

TEST(GamepadSource, TriggerHoldsAButtonPastItsThresholdAndUnplugReleases) {
    TouchControls kit;
    InputBindings bindings = TestBindings();
    GamepadSource pad(kit, bindings);
    kit.BeginFrame();
    // The threshold lies between 0.4 and 0.6; an analog trigger counts as a button only above it.
    pad.OnAxis(GamepadAxis::RightTrigger, 0.4f);
    EXPECT_FALSE(kit.GetButton("AttackButton"));
    pad.OnAxis(GamepadAxis::RightTrigger, 0.6f);
    EXPECT_TRUE(kit.GetButtonDown("AttackButton"));
    pad.OnButton(GamepadButton::A, true);
    EXPECT_EQ(kit.LastDevice(), InputSource::Gamepad);
    EXPECT_FALSE(kit.OnScreenControlsShown());
    kit.BeginFrame();
    // Neither the trigger nor A sent a release, so unplugging has to let go of both.
    pad.OnDisconnected();
    EXPECT_TRUE(kit.GetButtonUp("AttackButton"));
    EXPECT_TRUE(kit.GetButtonUp("JumpButton"));
}

TEST(GamepadSource, StickNoiseInsideTheDeadZoneDoesNotTakeTheDevice) {
    TouchControls kit;
    InputBindings bindings = TestBindings();
    GamepadSource pad(kit, bindings);
    // 0.05 is inside the default dead zone. The kit starts out with Touch as its last device and
    // must keep it, or a drifting stick would take over from the player's fingers.
    pad.OnAxis(GamepadAxis::LeftX, 0.05f);
    EXPECT_EQ(kit.LastDevice(), InputSource::Touch);
}

}  // namespace
}  // namespace Engine
