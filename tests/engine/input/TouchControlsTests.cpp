/*
 * Checks TouchControls directly, with no devices or widgets in between: button edges, axis mixing,
 * the last used device and the life of a touch. Setters take effect at once, while BeginFrame ends
 * the one-frame results: down and up edges, momentary axis values and finished touches. Buttons
 * and axes keep their state per input source, so many tests feed two sources to one name and read
 * the combined value.
 */
#include "engine/input/TouchControls.h"

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

namespace Engine {
namespace {

// The three are not exclusive: a tap within one frame gives down and up together with held false.
struct Reading {
    bool down, held, up;
};

Reading Read(const TouchControls& kit, const char* name) {
    return {kit.GetButtonDown(name), kit.GetButton(name), kit.GetButtonUp(name)};
}

TEST(TouchControlsButtons, PressedOnlyInItsFrameAndHeldUntilReleased) {
    TouchControls kit;
    // frame 1: press; frames 2-3 held; frame 4: release; frame 5 idle
    const std::vector<Reading> expected = {
        {true, true, false}, {false, true, false}, {false, true, false}, {false, false, true}, {false, false, false}};
    // The index counts from 0, so f == 0 is frame 1 and f == 3 is frame 4. Nothing is set in
    // between, which shows that a hold lasts without being repeated.
    for (size_t f = 0; f < expected.size(); ++f) {
        kit.BeginFrame();
        if (f == 0) kit.SetButton("JumpButton", true, InputSource::Touch);
        if (f == 3) kit.SetButton("JumpButton", false, InputSource::Touch);
        const Reading r = Read(kit, "JumpButton");
        EXPECT_EQ(r.down, expected[f].down) << "frame " << f;
        EXPECT_EQ(r.held, expected[f].held) << "frame " << f;
        EXPECT_EQ(r.up, expected[f].up) << "frame " << f;
    }
}

TEST(TouchControlsButtons, TapShorterThanAFrameStillReadsPressed) {
    TouchControls kit;
    kit.BeginFrame();
    kit.SetButton("VehicleButton", true, InputSource::KeyboardMouse);
    kit.SetButton("VehicleButton", false, InputSource::KeyboardMouse);
    // Both edges are kept until the next BeginFrame although the button is already up, so code
    // that polls once a frame does not lose the tap.
    EXPECT_TRUE(kit.GetButtonDown("VehicleButton"));
    EXPECT_FALSE(kit.GetButton("VehicleButton"));
    EXPECT_TRUE(kit.GetButtonUp("VehicleButton"));
    kit.BeginFrame();
    EXPECT_FALSE(kit.GetButtonDown("VehicleButton"));
    EXPECT_FALSE(kit.GetButtonUp("VehicleButton"));
}

TEST(TouchControlsButtons, TwoSourcesHoldOneButtonUntilTheLastLetsGo) {
    TouchControls kit;
    kit.BeginFrame();
    kit.SetButton("AttackButton", true, InputSource::KeyboardMouse);
    kit.BeginFrame();
    kit.SetButton("AttackButton", true, InputSource::Touch);
    // A down edge needs the button to go from held by no source to held by one.
    EXPECT_FALSE(kit.GetButtonDown("AttackButton")) << "a second source joining is no new press";
    kit.BeginFrame();
    kit.SetButton("AttackButton", false, InputSource::KeyboardMouse);
    // Letting go with one source only drops that source's hold; the up edge comes when the last
    // hold ends.
    EXPECT_TRUE(kit.GetButton("AttackButton"));
    EXPECT_FALSE(kit.GetButtonUp("AttackButton"));
    kit.BeginFrame();
    kit.SetButton("AttackButton", false, InputSource::Touch);
    EXPECT_TRUE(kit.GetButtonUp("AttackButton"));
    EXPECT_FALSE(kit.GetButton("AttackButton"));
}

TEST(TouchControlsButtons, UnknownNamesReadNeutralAndVisibilityIsIndependent) {
    TouchControls kit;
    EXPECT_FALSE(kit.GetButton("NoSuchButton"));
    EXPECT_EQ(kit.GetAxis("NoSuchAxis"), 0.0f);
    // Visibility is true for a button that nobody has set up yet.
    EXPECT_TRUE(kit.IsButtonVisible("JumpButton"));
    kit.SetButtonVisible("JumpButton", false);
    kit.BeginFrame();
    kit.SetButton("JumpButton", true, InputSource::Touch);
    EXPECT_TRUE(kit.GetButtonDown("JumpButton")) << "an invisible button still works";
    EXPECT_FALSE(kit.IsButtonVisible("JumpButton"));
}

TEST(TouchControlsAxes, ClampsAndTheLargestSourceWins) {
    TouchControls kit;
    struct Case {
        float keyboard, touch, expected;
    };
    // Values are limited to -1..1 and the larger size wins with its sign kept, so -0.6 beats 0.3.
    // For 1 against -1 the result is 1.
    const Case cases[] = {{2.0f, 0.0f, 1.0f},
                          {-5.0f, 0.0f, -1.0f},
                          {0.3f, -0.6f, -0.6f},
                          {1.0f, -1.0f, 1.0f},
                          {std::nanf(""), 0.25f, 0.25f}};
    // The kit is shared by all cases, so each one must overwrite both sources. In the last case
    // the nan has to displace the keyboard's earlier 1, or the result would be 1 and not 0.25.
    for (const Case& c : cases) {
        kit.SetAxis("HorizontalJoystick", c.keyboard, InputSource::KeyboardMouse);
        kit.SetAxis("HorizontalJoystick", c.touch, InputSource::Touch);
        EXPECT_EQ(kit.GetAxis("HorizontalJoystick"), c.expected) << c.keyboard << " / " << c.touch;
    }
}

TEST(TouchControlsAxes, MomentaryValueLastsOneFrameAndAddsToTheSteadyOne) {
    TouchControls kit;
    kit.BeginFrame();
    kit.SetAxis("Horizontal", 0.5f, InputSource::KeyboardMouse);
    kit.SetAxisMomentary("Horizontal", 0.25f, InputSource::KeyboardMouse);
    // The steady 0.5 and the momentary 0.25 of the same source add up; the next BeginFrame drops
    // only the momentary part.
    EXPECT_FLOAT_EQ(kit.GetAxis("Horizontal"), 0.75f);
    kit.BeginFrame();
    EXPECT_FLOAT_EQ(kit.GetAxis("Horizontal"), 0.5f);
}

TEST(TouchControlsDevice, LastUsedDeviceWinsAndOnlyATouchShowsOnScreenControls) {
    TouchControls kit;
    std::vector<InputSource> changes;
    Connection c = kit.DeviceChanged.Connect([&](InputSource s) { changes.push_back(s); });
    // A fresh kit shows the controls before any input has come in.
    EXPECT_TRUE(kit.OnScreenControlsShown());
    kit.SetButton("kick", true, InputSource::KeyboardMouse);
    EXPECT_FALSE(kit.OnScreenControlsShown());
    // The override shows the controls without changing the last device, so turning it off hides
    // them again until a touch arrives.
    kit.SetOnScreenControlsAlwaysShown(true);
    EXPECT_TRUE(kit.OnScreenControlsShown());
    kit.SetOnScreenControlsAlwaysShown(false);
    kit.TouchBegan(2, {5.0f, 5.0f});
    // Drops the changes noted so far, so that the final check covers only what follows.
    changes.clear();
    kit.SetAxis("HorizontalJoystick", 0.0f, InputSource::Gamepad);  // a resting stick is no use
    EXPECT_EQ(kit.LastDevice(), InputSource::Touch);
    kit.SetButton("JumpButton", true, InputSource::Gamepad);
    EXPECT_EQ(kit.LastDevice(), InputSource::Gamepad);
    EXPECT_FALSE(kit.OnScreenControlsShown());
    kit.SetButton("JumpButton", false, InputSource::Gamepad);
    kit.SetButton("JumpButton", true, InputSource::Script);  // a replay does not change the device
    EXPECT_EQ(kit.LastDevice(), InputSource::Gamepad);
    kit.TouchBegan(3, {10.0f, 10.0f});
    EXPECT_TRUE(kit.OnScreenControlsShown());
    // One entry per change: the later gamepad release and the scripted press add none.
    EXPECT_EQ(changes, (std::vector<InputSource>{InputSource::Gamepad, InputSource::Touch}));
}

TEST(TouchControlsTouches, PhasesAndDeltasAcrossFrames) {
    TouchControls kit;
    kit.BeginFrame();
    kit.TouchBegan(1, {100.0f, 50.0f});
    kit.TouchMoved(1, {104.0f, 50.0f});  // moving in the first frame only moves the start
    // Two calls for finger 1 still make one touch.
    ASSERT_EQ(kit.Touches().size(), 1u);
    EXPECT_EQ(kit.Touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(kit.Touches()[0].deltaPosition, glm::vec2(0.0f));
    kit.BeginFrame();
    EXPECT_EQ(kit.Touches()[0].phase, TouchPhase::Stationary);
    kit.TouchMoved(1, {110.0f, 60.0f});
    kit.TouchMoved(1, {114.0f, 62.0f});
    EXPECT_EQ(kit.Touches()[0].phase, TouchPhase::Moved);
    // Both moves count from the position at the start of the frame: (114, 62) - (104, 50) = (10,
    // 12). The last move alone would give (4, 2).
    EXPECT_EQ(kit.Touches()[0].deltaPosition, glm::vec2(10.0f, 12.0f)) << "movement since the frame began";
    kit.BeginFrame();
    kit.TouchEnded(1, {114.0f, 62.0f});
    // The ended touch stays listed for this frame so that readers can see the phase; the next
    // BeginFrame removes it.
    EXPECT_EQ(kit.Touches()[0].phase, TouchPhase::Ended);
    kit.BeginFrame();
    EXPECT_TRUE(kit.Touches().empty());
}

TEST(TouchControlsTouches, ATouchEndingInItsFirstFrameEndsInTheNext) {
    TouchControls kit;
    kit.BeginFrame();
    kit.TouchBegan(2, {5.0f, 5.0f});
    kit.TouchEnded(2, {5.0f, 5.0f});
    ASSERT_NE(kit.FindTouch(2), nullptr);
    // Began is kept for the whole first frame and the end is put off to the next one, so a short
    // tap shows both phases.
    EXPECT_EQ(kit.FindTouch(2)->phase, TouchPhase::Began);
    kit.BeginFrame();
    ASSERT_NE(kit.FindTouch(2), nullptr);
    EXPECT_EQ(kit.FindTouch(2)->phase, TouchPhase::Ended);
    kit.BeginFrame();
    EXPECT_EQ(kit.FindTouch(2), nullptr);
}

TEST(TouchControlsTouches, CancelledTouchAndBadNumbers) {
    TouchControls kit;
    kit.BeginFrame();
    kit.TouchBegan(4, {1.0f, 1.0f});
    kit.TouchBegan(5, {std::nanf(""), 1.0f});
    // A touch with a nan coordinate is refused and never listed.
    EXPECT_EQ(kit.FindTouch(5), nullptr);
    // Finger 4 needs a new frame first, as a touch ending in its first frame would still read
    // Began.
    kit.BeginFrame();
    kit.TouchEnded(4, {2.0f, 2.0f}, true);
    EXPECT_EQ(kit.FindTouch(4)->phase, TouchPhase::Canceled);
    kit.SetScreen(0, -3, std::nanf(""));
    // Sizes below 1 become 1, and a dpi that is not a number becomes 96.
    EXPECT_EQ(kit.ScreenWidth(), 1);
    EXPECT_EQ(kit.ScreenHeight(), 1);
    EXPECT_EQ(kit.ScreenDpi(), 96.0f);
}

TEST(TouchControlsDevice, ReleaseAllLetsGoOfOneSourceOnly) {
    TouchControls kit;
    kit.BeginFrame();
    kit.SetButton("JumpButton", true, InputSource::Gamepad);
    kit.SetButton("AttackButton", true, InputSource::Touch);
    kit.SetAxis("HorizontalJoystick", 1.0f, InputSource::Gamepad);
    kit.SetKey(Key::C, true, InputSource::KeyboardMouse);
    kit.BeginFrame();
    kit.ReleaseAll(InputSource::Gamepad);
    // Releasing a source gives its buttons a normal up edge and sets its axes to 0, while the
    // Touch button and the keyboard key stay held.
    EXPECT_TRUE(kit.GetButtonUp("JumpButton"));
    EXPECT_TRUE(kit.GetButton("AttackButton"));
    EXPECT_EQ(kit.GetAxis("HorizontalJoystick"), 0.0f);
    EXPECT_TRUE(kit.GetKey(Key::C));
}

}  // namespace
}  // namespace Engine
